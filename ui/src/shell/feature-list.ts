// Every feature of the workspace, one line each. A new screen is its folder
// under features/ plus its line here; the order of the lines does not matter
// (each module states its own places in menus and lists).
export { default as checkout } from '@/features/checkout';
export { default as customers } from '@/features/customers';
export { default as planned } from '@/features/planned';
export { default as receipt } from '@/features/receipt';
export { default as salesHistory } from '@/features/sales-history';
export { default as stock } from '@/features/stock';
