import type { FeatureModule } from '@/core/modules/feature-module';

const wallet: FeatureModule = {
  id: 'wallet',
  pages: [
    {
      id: 'wallet',
      title: 'Wallet',
      load: () => import('./screens/wallet-page'),
      nav: [
        { menu: 'standard', group: 'finance', label: 'Wallet', order: 1 },
        { menu: 'fashion', group: 'finance', label: 'Wallet', order: 1 },
      ],
    },
  ],
};

export default wallet;
