import type { FeatureModule } from '@/core/modules/feature-module';

const branches: FeatureModule = {
  id: 'branches',
  pages: [
    {
      id: 'branches',
      title: 'Branches',
      gate: 'owner',
      load: () => import('./screens/branches-page'),
      nav: [{ menu: 'management', label: 'Branches', icon: 'Building2', order: 200 }],
    },
  ],
  details: [
    { prefix: 'branch_detail:', gate: 'owner', load: () => import('./screens/branch-detail-page') },
  ],
};

export default branches;
