/**
 * The grantable permissions, grouped and ordered as the staff permission
 * matrix shows them.
 */
export interface PermissionDefinition {
  key: string;
  label: string;
}

export interface PermissionGroup {
  group: string;
  permissions: readonly PermissionDefinition[];
}

export const PERMISSION_CATALOGUE: readonly PermissionGroup[] = [
  {
    group: 'Reports & Analytics',
    permissions: [
      { key: 'view_reports', label: 'View Reports' },
      { key: 'view_analytics', label: 'View Analytics' },
      { key: 'view_sells_value_analytics', label: 'View Selling Value Analytics' },
      { key: 'view_buy_value_analytics', label: 'View Buy/Cost Value Analytics' },
    ],
  },
  {
    group: 'Inventory',
    permissions: [
      { key: 'view_inventory', label: 'View Inventory' },
      { key: 'manage_inventory', label: 'Manage Inventory' },
      { key: 'create_update_inventory', label: 'Create & Update Inventory' },
      { key: 'view_expiry', label: 'View Expiry Tracking' },
      { key: 'manage_expiry', label: 'Manage Expiry Tracking' },
    ],
  },
  {
    group: 'Sales & POS',
    permissions: [
      { key: 'create_sales', label: 'Create Sales (POS)' },
      { key: 'view_sales_history', label: 'View Sales History' },
      { key: 'process_refund', label: 'Process Refunds' },
      { key: 'edit_checkout_selling_price', label: 'Edit Checkout Selling Price / Price Override' },
      { key: 'apply_single_item_discount', label: 'Apply Single Item Discount' },
      { key: 'apply_global_discount', label: 'Apply Global Discount' },
      { key: 'view_buying_price_on_sale', label: 'View Buying Price on Sale / POS' },
    ],
  },
  {
    group: 'Expenses',
    permissions: [
      { key: 'view_expenses', label: 'View Expenses' },
      { key: 'manage_expenses', label: 'Manage Expenses' },
    ],
  },
  {
    group: 'Debtors',
    permissions: [
      { key: 'view_debtors', label: 'View Debtors' },
      { key: 'manage_debtors', label: 'Manage Debtors' },
    ],
  },
  {
    group: 'Documents & Invoices',
    permissions: [
      { key: 'view_invoices', label: 'View Invoices' },
      { key: 'manage_invoices', label: 'Manage Invoices' },
      { key: 'view_estimates', label: 'View Estimates' },
      { key: 'manage_estimates', label: 'Manage Estimates' },
    ],
  },
  {
    group: 'Clients & Catalog',
    permissions: [
      { key: 'view_clients', label: 'View Clients' },
      { key: 'manage_clients', label: 'Manage Clients' },
      { key: 'view_catalog', label: 'View Catalog' },
      { key: 'manage_catalog', label: 'Manage Catalog' },
    ],
  },
  {
    group: 'Suppliers',
    permissions: [
      { key: 'view_suppliers', label: 'View Suppliers' },
      { key: 'manage_suppliers', label: 'Manage Suppliers' },
    ],
  },
  {
    group: 'Customers',
    permissions: [
      { key: 'view_customers', label: 'View Customers' },
      { key: 'manage_customers', label: 'Manage Customers' },
    ],
  },
  {
    group: 'Staff Management',
    permissions: [
      { key: 'view_staff', label: 'View Staff & Roles' },
      { key: 'manage_staff', label: 'Manage Staff & Permissions' },
    ],
  },
  {
    group: 'Distributors',
    permissions: [
      { key: 'view_distributors', label: 'View Distributors' },
      { key: 'manage_distributors', label: 'Manage Distributors' },
    ],
  },
  {
    group: 'Fashion & Tailoring',
    permissions: [
      { key: 'view_fashion_customers', label: 'View Fashion Customers' },
      { key: 'manage_fashion_orders', label: 'Manage Fashion Orders' },
      { key: 'update_order_status', label: 'Update Order Status' },
      { key: 'view_fashion_measurements', label: 'View Measurements' },
      { key: 'manage_fashion_designs', label: 'Manage Designs' },
      { key: 'view_fashion_analytics', label: 'View Analytics' },
      { key: 'manage_fashion_payments', label: 'Manage Payments' },
    ],
  },
];
