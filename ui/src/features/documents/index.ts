import { Download, FileText, Mail } from 'lucide-react';
import type { FeatureModule } from '@/core/modules/feature-module';

const documents: FeatureModule = {
  id: 'documents',
  pages: [
    {
      id: 'invoices',
      title: 'Invoices',
      load: () => import('./screens/documents-page'),
      props: { kind: 'invoice' },
      // The page's own rows carry "Export PDF"; these still announce what is to come.
      ribbon: [
        {
          caption: 'Actions',
          buttons: [
            { label: 'Generate Invoice', icon: FileText, run: ({ comingSoon }) => comingSoon() },
            { label: 'Email Receipt', icon: Mail, run: ({ comingSoon }) => comingSoon() },
            { label: 'Export PDF', icon: Download, run: ({ comingSoon }) => comingSoon() },
          ],
        },
      ],
    },
    {
      id: 'estimates',
      title: 'Estimates',
      load: () => import('./screens/documents-page'),
      props: { kind: 'estimate' },
    },
  ],
  palette: [
    {
      id: 'nav_invoices',
      label: 'Open Invoices',
      icon: 'FileText',
      group: 'Navigation',
      opens: 'invoices',
      order: 3,
    },
    {
      id: 'new_invoice',
      label: 'Create Invoice',
      icon: 'PenTool',
      group: 'Actions',
      opens: 'invoices',
      order: 7,
    },
  ],
  quickActions: [{ label: 'New Invoice', icon: 'FileText', opens: 'invoices', order: 4 }],
  documents: [{ name: 'invoices' }, { name: 'estimates' }],
};

export default documents;
