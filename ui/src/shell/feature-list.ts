// Every feature of the workspace, one line each. A new screen is its folder
// under features/ plus its line here; the order of the lines does not matter
// (each module states its own places in menus and lists).
export { default as auditLogs } from '@/features/audit-logs';
export { default as barcodes } from '@/features/barcodes';
export { default as catalog } from '@/features/catalog';
export { default as branches } from '@/features/branches';
export { default as categories } from '@/features/categories';
export { default as checkout } from '@/features/checkout';
export { default as customers } from '@/features/customers';
export { default as dashboard } from '@/features/dashboard';
export { default as debts } from '@/features/debts';
export { default as documents } from '@/features/documents';
export { default as expenses } from '@/features/expenses';
export { default as expiry } from '@/features/expiry';
export { default as fashion } from '@/features/fashion';
export { default as itemDetail } from '@/features/item-detail';
export { default as planned } from '@/features/planned';
export { default as receipt } from '@/features/receipt';
export { default as referrals } from '@/features/referrals';
export { default as reports } from '@/features/reports';
export { default as salesHistory } from '@/features/sales-history';
export { default as settings } from '@/features/settings';
export { default as staff } from '@/features/staff';
export { default as stock } from '@/features/stock';
export { default as stockAnalytics } from '@/features/stock-analytics';
export { default as suppliers } from '@/features/suppliers';
export { default as wallet } from '@/features/wallet';
