import {
  Calendar,
  Download,
  FileSpreadsheet,
  FileText,
  LockOpen,
  Mail,
  Pen,
  Plus,
  Printer,
  RefreshCw,
  ShoppingCart,
  TriangleAlert,
  Undo2,
  type LucideIcon,
} from 'lucide-react';
import { Fragment } from 'react';
import { syncAll } from '@/offline/sync/sync-service';
import { useWorkspaceStore } from '../workspace/workspace-store';
import { runRibbonAction } from './ribbon-actions';

export const COMING_SOON_TEXT = 'Feature coming soon in the next update!';

interface RibbonButton {
  label: string;
  icon: LucideIcon;
  run: (tabId: string) => void;
}

interface RibbonGroup {
  caption: string;
  buttons: RibbonButton[];
}

const comingSoon = () => window.alert(COMING_SOON_TEXT);
const refresh = () => void syncAll();
const open = (id: string) => () => useWorkspaceStore.getState().openTab(id);

const RIBBONS: Record<string, RibbonGroup[]> = {
  dashboard: [
    {
      caption: 'View',
      buttons: [
        { label: 'Today', icon: Calendar, run: comingSoon },
        { label: 'This Week', icon: Calendar, run: comingSoon },
        { label: 'This Month', icon: Calendar, run: comingSoon },
      ],
    },
    { caption: 'Action', buttons: [{ label: 'Refresh', icon: RefreshCw, run: refresh }] },
  ],
  pos: [
    {
      caption: 'Actions',
      buttons: [
        {
          label: 'New Sale',
          icon: ShoppingCart,
          run: () => window.alert('Cart cleared for a new sale.'),
        },
        { label: 'Refund', icon: Undo2, run: open('sales_history') },
        { label: 'Print Receipts', icon: Printer, run: open('sales_history') },
      ],
    },
    {
      caption: 'Drawer',
      buttons: [
        {
          label: 'Open Drawer',
          icon: LockOpen,
          run: () => window.alert('Drawer open command sent to printer/hub.'),
        },
      ],
    },
  ],
  invoices: [
    {
      caption: 'Actions',
      buttons: [
        { label: 'Generate Invoice', icon: FileText, run: comingSoon },
        { label: 'Email Receipt', icon: Mail, run: comingSoon },
        { label: 'Export PDF', icon: Download, run: comingSoon },
      ],
    },
  ],
  inventory_main: [
    {
      caption: 'Manage',
      buttons: [
        // Does what the page's own add button does, and nothing when it offers none.
        { label: 'Add Item', icon: Plus, run: (tabId) => void runRibbonAction(tabId, 'add_item') },
        { label: 'Update Stock', icon: Pen, run: comingSoon },
        { label: 'Import CSV', icon: FileSpreadsheet, run: comingSoon },
      ],
    },
    {
      caption: 'Filter',
      buttons: [{ label: 'Low Stock Only', icon: TriangleAlert, run: comingSoon }],
    },
  ],
};

const GENERAL: RibbonGroup[] = [
  {
    caption: 'General',
    buttons: [
      { label: 'Refresh Data', icon: RefreshCw, run: refresh },
      { label: 'Export', icon: Download, run: comingSoon },
    ],
  },
];

export function ribbonFor(tabId: string): RibbonGroup[] {
  return Object.prototype.hasOwnProperty.call(RIBBONS, tabId) ? RIBBONS[tabId]! : GENERAL;
}

export function Ribbon() {
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);
  const groups = ribbonFor(activeTabId);
  return (
    <div className="ribbon" role="toolbar">
      {groups.map((group, i) => (
        <Fragment key={group.caption}>
          <div className="ribbon-group">
            <div className="ribbon-buttons">
              {group.buttons.map(({ label, icon: Icon, run }) => (
                <button
                  key={label}
                  type="button"
                  className="ribbon-btn"
                  onClick={() => run(activeTabId)}
                >
                  <Icon size={16} aria-hidden="true" />
                  {label}
                </button>
              ))}
            </div>
            <span className="ribbon-group-label">{group.caption}</span>
          </div>
          {i < groups.length - 1 ? <span className="ribbon-divider" aria-hidden="true" /> : null}
        </Fragment>
      ))}
    </div>
  );
}
