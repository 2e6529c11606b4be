import type { FeatureModule } from '@/core/modules/feature-module';

const referrals: FeatureModule = {
  id: 'referrals',
  pages: [
    {
      id: 'referrals',
      title: 'Referrals',
      load: () => import('./screens/referrals-page'),
      nav: [{ menu: 'standard', label: 'Referrals', icon: 'Gift', order: 500 }],
    },
  ],
};

export default referrals;
