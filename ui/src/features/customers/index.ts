import type { FeatureModule } from '@/core/modules/feature-module';
import { CUSTOMER_TAB_PREFIX } from './lib/customer-rules';

const customers: FeatureModule = {
  id: 'customers',
  pages: [
    {
      id: 'customers',
      title: 'Customers',
      permission: 'view_customers',
      load: () => import('./screens/customers-page'),
      nav: [{ menu: 'standard', label: 'Customers', icon: 'Users', order: 400 }],
    },
  ],
  details: [
    {
      prefix: CUSTOMER_TAB_PREFIX,
      permissionOf: 'customers',
      load: () => import('./screens/customer-detail-page'),
    },
  ],
  palette: [
    {
      id: 'new_client',
      label: 'Add Customer',
      icon: 'UserPlus',
      group: 'Actions',
      opens: 'customers',
      order: 8,
    },
  ],
  quickActions: [{ label: 'New Customer', icon: 'Users', opens: 'customers', order: 3 }],
  toolbar: [{ label: '+ Customer', opens: 'customers', order: 2 }],
};

export default customers;
