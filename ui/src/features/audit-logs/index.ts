import type { FeatureModule } from '@/core/modules/feature-module';

const auditLogs: FeatureModule = {
  id: 'audit-logs',
  pages: [
    {
      id: 'audit_logs',
      title: 'Audit Logs',
      gate: 'owner',
      load: () => import('./screens/audit-logs-page'),
      nav: [{ menu: 'management', label: 'Audit Logs', icon: 'History', order: 500 }],
    },
  ],
};

export default auditLogs;
