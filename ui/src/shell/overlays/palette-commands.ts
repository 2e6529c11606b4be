import type { IconName } from '../icons';

export interface PaletteCommand {
  id: string;
  label: string;
  icon: IconName;
  group: 'Navigation' | 'Actions';
  /** Shown only; no key is bound to it. */
  shortcut?: string;
  /** The page the command opens. */
  opens: string;
}

// Not filtered by the access rules: a command for a page the user may not
// open still opens its tab, which then shows the restricted panel.
export const PALETTE_COMMANDS: readonly PaletteCommand[] = [
  {
    id: 'nav_dashboard',
    label: 'Go to Dashboard',
    icon: 'Home',
    group: 'Navigation',
    opens: 'dashboard',
  },
  { id: 'nav_pos', label: 'Open POS', icon: 'CreditCard', group: 'Navigation', opens: 'pos' },
  {
    id: 'nav_invoices',
    label: 'Open Invoices',
    icon: 'FileText',
    group: 'Navigation',
    opens: 'invoices',
  },
  {
    id: 'nav_inventory',
    label: 'Open Inventory',
    icon: 'Package',
    group: 'Navigation',
    opens: 'inventory_main',
  },
  {
    id: 'nav_reports',
    label: 'Open Reports',
    icon: 'BarChart',
    group: 'Navigation',
    opens: 'reports',
  },
  {
    id: 'new_sale',
    label: 'New Sale',
    icon: 'ShoppingCart',
    group: 'Actions',
    shortcut: 'Ctrl+N',
    opens: 'pos',
  },
  {
    id: 'new_invoice',
    label: 'Create Invoice',
    icon: 'PenTool',
    group: 'Actions',
    opens: 'invoices',
  },
  {
    id: 'new_client',
    label: 'Add Customer',
    icon: 'UserPlus',
    group: 'Actions',
    opens: 'customers',
  },
  {
    id: 'new_expense',
    label: 'Add Expense',
    icon: 'Banknote',
    group: 'Actions',
    opens: 'expenses',
  },
];

/** Commands whose label or group contains the query, ignoring case, in table order. */
export function filterCommands(
  query: string,
  commands: readonly PaletteCommand[] = PALETTE_COMMANDS,
): PaletteCommand[] {
  if (query === '') return [...commands];
  const q = query.toLowerCase();
  return commands.filter(
    (c) => c.label.toLowerCase().includes(q) || c.group.toLowerCase().includes(q),
  );
}

/** The selection after an arrow key: one step, held at both ends of the list. */
export function moveSelection(index: number, count: number, step: 1 | -1): number {
  if (count === 0) return 0;
  return Math.min(Math.max(index + step, 0), count - 1);
}
