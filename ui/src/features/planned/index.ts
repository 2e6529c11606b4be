import { canSyncStaff } from '@/access/access-rules';
import type { FeatureModule, PageContribution } from '@/core/modules/feature-module';

// Pages that are named, reachable and guarded but not built yet: their tabs
// show the work-in-progress panel. When a page is built, its entry moves out
// of here into its own feature folder, unchanged apart from its `load`.

const pages: PageContribution[] = [];

const planned: FeatureModule = {
  id: 'planned',
  pages,
  documents: [
    { name: 'clients' },
    { name: 'referrals' },
    { name: 'expenses', readBackOrder: 2 },
    { name: 'notifications', endpoint: 'alerts', readBackOrder: 3 },
    { name: 'staff', endpoint: 'users', readBackOrder: 4, readBackFor: canSyncStaff },
  ],
};

export default planned;
