import { describe, expect, it } from 'vitest';
import { buildNavMenu, type NavEntry, type NavUser } from './nav-menus';

/** One line per entry: "# caption", "item", "group: child, child". */
function outline(entries: NavEntry[]): string[] {
  return entries.map((e) => {
    if (e.kind === 'section') return `# ${e.label}`;
    if (e.kind === 'item') return e.label;
    return `${e.label}: ${e.children.map((c) => c.label).join(', ')}`;
  });
}

const fullStandard = [
  'Dashboard',
  '# Operations',
  'Sales: POS, Sales History, Catalog',
  'Customers',
  'Referrals',
  'Inventory: Stock List, Categories, Barcode Management, Expiry Management, Buying Analytics, Sales Analytics, Suppliers',
  '# Finance & Analytics',
  'Finance: Wallet, Expenses, Debtors, Creditors',
  'Reports',
  '# Management',
  'Staff Members',
  'Staff Permissions',
];

const ownerBlock = [
  '# Business Management',
  'Branches',
  'Staff Management',
  'Staff & Permissions',
  'Audit Logs',
  'Settings',
];

describe('navigation rail filtering', () => {
  it.each<[string, NavUser | null, string[]]>([
    [
      'a business owner sees everything and the owner block',
      { role: 'BUSINESS_OWNER' },
      [...fullStandard, ...ownerBlock],
    ],
    [
      'a super admin too',
      { role: 'SUPER_ADMIN', customPermissions: {} },
      [...fullStandard, ...ownerBlock],
    ],
    [
      'a branch manager with no grants',
      { role: 'BRANCH_MANAGER', customPermissions: {} },
      ['Dashboard', '# Operations', 'Referrals', '# Finance & Analytics', 'Finance: Wallet'],
    ],
    [
      'an attendant without staff rights has no Management caption',
      { role: 'SHOP_ATTENDANT', customPermissions: { create_sales: true, view_reports: true } },
      [
        'Dashboard',
        '# Operations',
        'Sales: POS',
        'Referrals',
        '# Finance & Analytics',
        'Finance: Wallet',
        'Reports',
      ],
    ],
    [
      'inventory shows only what the implied view grant allows',
      { role: 'SHOP_ATTENDANT', customPermissions: { manage_inventory: true, view_staff: true } },
      [
        'Dashboard',
        '# Operations',
        'Referrals',
        'Inventory: Stock List, Categories, Barcode Management',
        '# Finance & Analytics',
        'Finance: Wallet',
        '# Management',
        'Staff Members',
      ],
    ],
    [
      'without view_inventory the inventory group keeps its other children',
      { role: 'SHOP_ATTENDANT', customPermissions: { view_expiry: true, view_suppliers: true } },
      [
        'Dashboard',
        '# Operations',
        'Referrals',
        'Inventory: Expiry Management, Suppliers',
        '# Finance & Analytics',
        'Finance: Wallet',
      ],
    ],
    [
      'a fashion owner gets the fashion menu and the owner block',
      { role: 'BUSINESS_OWNER', onboardingBusinessType: 'FASHION' },
      [
        'Dashboard',
        '# Operations',
        'Sales: Fashion POS, Sales History',
        'Tailoring & Orders: Orders Kanban, Customers, Designs Catalog, Measurements',
        'Inventory & Stock: Fashion Inventory, Barcode Management',
        '# Finance & Analytics',
        'Finance: Wallet, Expenses, Debtors, Creditors',
        'Fashion Analytics',
        ...ownerBlock,
      ],
    ],
    [
      'a fashion attendant with no grants',
      { role: 'SHOP_ATTENDANT', onboardingBusinessType: 'FASHION' },
      ['Dashboard', '# Finance & Analytics', 'Finance: Wallet'],
    ],
    [
      'no user',
      null,
      ['Dashboard', '# Operations', 'Referrals', '# Finance & Analytics', 'Finance: Wallet'],
    ],
  ])('%s', (_name, user, expected) => {
    expect(outline(buildNavMenu(user))).toEqual(expected);
  });

  it('a fashion business has no Referrals or Reports entries', () => {
    const labels = outline(
      buildNavMenu({ role: 'BUSINESS_OWNER', onboardingBusinessType: 'FASHION' }),
    );
    expect(labels).not.toContain('Referrals');
    expect(labels).not.toContain('Reports');
  });
});
