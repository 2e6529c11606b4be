import type { FeatureModule } from '@/core/modules/feature-module';
import { DEBT_WRITES } from './lib/debt-rules';

// One page with two settings: what customers owe, and what the business owes.
const load = () => import('./screens/debts-page');

const debts: FeatureModule = {
  id: 'debts',
  pages: [
    {
      id: 'debtors',
      title: 'Debtors',
      permission: 'view_debtors',
      load,
      props: { ledger: 'debtors' },
      nav: [
        { menu: 'standard', group: 'finance', label: 'Debtors', order: 3 },
        { menu: 'fashion', group: 'finance', label: 'Debtors', order: 3 },
      ],
    },
    {
      id: 'creditors',
      title: 'Creditors',
      // Not the debtors' key: what the business owes is shown only to those granted it.
      permission: 'view_creditors',
      load,
      props: { ledger: 'creditors' },
      nav: [
        { menu: 'standard', group: 'finance', label: 'Creditors', order: 4 },
        { menu: 'fashion', group: 'finance', label: 'Creditors', order: 4 },
      ],
    },
  ],
  offlineWrites: [{ kind: DEBT_WRITES, replacesRow: ['repay', 'addDebt'] }],
  cacheKeys: ['debts:'],
};

export default debts;
