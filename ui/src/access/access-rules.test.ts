import { describe, expect, it } from 'vitest';
import {
  canSyncStaff,
  canViewDashboard,
  hasPermission,
  hasRole,
  isExempt,
  isPageAllowed,
} from './access-rules';
import type { AccessUser } from './access-user';

const attendant = (customPermissions?: Record<string, unknown>): AccessUser => ({
  role: 'SHOP_ATTENDANT',
  customPermissions,
});

describe('hasPermission', () => {
  it.each<[string, AccessUser | null, string, boolean]>([
    ['no user', null, 'view_inventory', false],
    ['owner with an empty map', { role: 'BUSINESS_OWNER' }, 'manage_staff', true],
    [
      'super admin with everything denied',
      { role: 'SUPER_ADMIN', customPermissions: { manage_staff: false } },
      'manage_staff',
      true,
    ],
    ['attendant without a map', { role: 'SHOP_ATTENDANT' }, 'create_sales', false],
    ['direct grant', attendant({ create_sales: true }), 'create_sales', true],
    [
      'grant stored as the string "true"',
      attendant({ create_sales: 'true' }),
      'create_sales',
      false,
    ],
    ['grant stored as 1', attendant({ create_sales: 1 }), 'create_sales', false],
    ['explicitly denied', attendant({ create_sales: false }), 'create_sales', false],
    [
      'manage_inventory implies view_inventory',
      attendant({ manage_inventory: true }),
      'view_inventory',
      true,
    ],
    [
      'create_update_inventory implies view_inventory',
      attendant({ create_update_inventory: true }),
      'view_inventory',
      true,
    ],
    [
      'implied alternatives count when merely truthy',
      attendant({ manage_inventory: 'yes' }),
      'view_inventory',
      true,
    ],
    [
      'view_inventory does not imply manage_inventory',
      attendant({ view_inventory: true }),
      'manage_inventory',
      false,
    ],
    [
      'view_analytics implies selling value',
      attendant({ view_analytics: true }),
      'view_sells_value_analytics',
      true,
    ],
    [
      'the other spelling of selling value',
      attendant({ view_selling_value_analytics: true }),
      'view_sells_value_analytics',
      true,
    ],
    [
      'and back again',
      attendant({ view_sells_value_analytics: true }),
      'view_selling_value_analytics',
      true,
    ],
    [
      'buy value from the cost spelling',
      attendant({ view_buy_cost_value_analytics: true }),
      'view_buy_value_analytics',
      true,
    ],
    [
      'cost spelling from view_analytics',
      attendant({ view_analytics: true }),
      'view_buy_cost_value_analytics',
      true,
    ],
    [
      'view_analytics does not imply reports',
      attendant({ view_analytics: true }),
      'view_reports',
      false,
    ],
    [
      'unknown role is held to its map',
      { role: 'FINANCE_ADMIN', customPermissions: {} },
      'view_expenses',
      false,
    ],
    ['a prototype key is not a grant', attendant({}), 'toString', false],
  ])('%s', (_name, user, key, expected) => {
    expect(hasPermission(user, key)).toBe(expected);
  });
});

describe('role helpers', () => {
  it('recognises exempt roles only', () => {
    expect(isExempt({ role: 'BUSINESS_OWNER' })).toBe(true);
    expect(isExempt({ role: 'SUPER_ADMIN' })).toBe(true);
    expect(isExempt({ role: 'BRANCH_MANAGER' })).toBe(false);
    expect(isExempt(null)).toBe(false);
  });

  it('hasRole matches any of the given roles', () => {
    expect(hasRole({ role: 'BRANCH_MANAGER' }, 'BUSINESS_OWNER', 'BRANCH_MANAGER')).toBe(true);
    expect(hasRole({ role: 'BRANCH_MANAGER' }, 'BUSINESS_OWNER')).toBe(false);
    expect(hasRole(undefined, 'BUSINESS_OWNER')).toBe(false);
  });
});

describe('page rules', () => {
  it('pages without a key are never hidden by permission', () => {
    for (const id of ['dashboard', 'invoices', 'wallet', 'settings', 'branches', 'no_such_page']) {
      expect(isPageAllowed(attendant({}), id)).toBe(true);
    }
  });

  it.each<[string, Record<string, boolean>, boolean, boolean]>([
    ['nothing', {}, false, false],
    ['debtors', { view_debtors: true }, true, false],
    ['creditors', { view_creditors: true }, false, true],
    ['managing creditors', { manage_creditors: true }, false, true],
  ])(
    'a member granted %s sees the debtors page %s and the creditors page %s',
    (_n, grant, debtors, creditors) => {
      expect(isPageAllowed(attendant(grant), 'debtors')).toBe(debtors);
      expect(isPageAllowed(attendant(grant), 'creditors')).toBe(creditors);
    },
  );

  it('an attendant managing inventory reaches the inventory pages', () => {
    const user = attendant({ manage_inventory: true });
    expect(
      ['inventory_main', 'category_management', 'barcode_management'].map((id) =>
        isPageAllowed(user, id),
      ),
    ).toEqual([true, true, true]);
    expect(isPageAllowed(user, 'expiry_management')).toBe(false);
  });

  it('the dashboard gate opens for view_analytics but reports stay closed', () => {
    const user = attendant({ view_analytics: true });
    expect(canViewDashboard(user)).toBe(true);
    expect(isPageAllowed(user, 'reports')).toBe(false);
  });

  it.each<[string, AccessUser, boolean]>([
    ['owner', { role: 'BUSINESS_OWNER' }, true],
    ['manager without grants', { role: 'BRANCH_MANAGER', customPermissions: {} }, false],
    [
      'manager with view_reports',
      { role: 'BRANCH_MANAGER', customPermissions: { view_reports: true } },
      true,
    ],
    [
      'manager with view_reports as a string',
      { role: 'BRANCH_MANAGER', customPermissions: { view_reports: 'true' } },
      false,
    ],
  ])('dashboard gate: %s', (_name, user, expected) => {
    expect(canViewDashboard(user)).toBe(expected);
  });

  it.each<[string, AccessUser | null, boolean]>([
    ['no user', null, false],
    ['owner role', { role: 'BUSINESS_OWNER' }, true],
    ['isOwner flag', { role: 'BRANCH_MANAGER', isOwner: true }, true],
    [
      'staff_management in the list',
      { role: 'BRANCH_MANAGER', permissions: ['staff_management'] },
      true,
    ],
    [
      'custom map alone is not enough',
      { role: 'BRANCH_MANAGER', customPermissions: { view_staff: true } },
      false,
    ],
  ])('staff sync rule: %s', (_name, user, expected) => {
    expect(canSyncStaff(user)).toBe(expected);
  });
});
