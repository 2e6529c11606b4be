import type { FeatureModule } from '@/core/modules/feature-module';
import { EXPENSE_WRITES } from './lib/expense-rules';

const expenses: FeatureModule = {
  id: 'expenses',
  pages: [
    {
      id: 'expenses',
      title: 'Expenses',
      permission: 'view_expenses',
      load: () => import('./screens/expenses-page'),
      nav: [
        { menu: 'standard', group: 'finance', label: 'Expenses', order: 2 },
        { menu: 'fashion', group: 'finance', label: 'Expenses', order: 2 },
      ],
    },
  ],
  palette: [
    {
      id: 'new_expense',
      label: 'Add Expense',
      icon: 'Banknote',
      group: 'Actions',
      opens: 'expenses',
      order: 9,
    },
  ],
  quickActions: [{ label: 'Add Expense', icon: 'Banknote', opens: 'expenses', order: 1 }],
  offlineWrites: [{ kind: EXPENSE_WRITES, replacesRow: ['update'] }],
  cacheKeys: ['expenses:'],
};

export default expenses;
