import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  initialWorkspaceFields,
  useWorkspaceStore,
  WORKSPACE_STORAGE_KEY,
  type WorkspaceTab,
} from './workspace-store';

const store = () => useWorkspaceStore.getState();
const ids = () => store().openTabs.map((t) => t.id);

function withTabs(tabIds: string[], activeTabId: string) {
  useWorkspaceStore.setState({
    openTabs: tabIds.map((id) => ({ id, title: id })),
    activeTabId,
  });
}

beforeEach(() => {
  localStorage.clear();
  useWorkspaceStore.setState(initialWorkspaceFields());
});

describe('openTab', () => {
  it('appends a new tab titled from the table and activates it', () => {
    store().openTab('inventory_main');
    expect(store().openTabs).toEqual([
      { id: 'dashboard', title: 'Dashboard' },
      { id: 'inventory_main', title: 'Inventory' },
    ]);
    expect(store().activeTabId).toBe('inventory_main');
  });

  it.each([
    ['an id missing from the table', 'fashion_pos', undefined, 'fashion_pos'],
    ['a given title', 'customer_detail:c1', 'Ada Obi', 'Ada Obi'],
    ['a detail id without a title', 'sale_detail:s9', undefined, 'sale_detail:s9'],
  ])('titles %s', (_name, id, title, expected) => {
    store().openTab(id, { title });
    expect(store().openTabs.at(-1)?.title).toBe(expected);
  });

  it('opening an open tab only activates it and keeps its first title and params', () => {
    store().openTab('customer_detail:c1', {
      title: 'Ada',
      params: { customerId: 'c1', customerName: 'Ada' },
    });
    store().openTab('pos');
    store().openTab('customer_detail:c1', {
      title: 'Ada Obi',
      params: { customerId: 'c1', customerName: 'Ada Obi' },
    });
    expect(ids()).toEqual(['dashboard', 'customer_detail:c1', 'pos']);
    expect(store().openTabs[1]).toEqual({
      id: 'customer_detail:c1',
      title: 'Ada',
      params: { customerId: 'c1', customerName: 'Ada' },
    });
    expect(store().activeTabId).toBe('customer_detail:c1');
  });
});

describe('closeTab', () => {
  it.each<[string, string[], string, string, string[], string]>([
    ['the only tab stays', ['dashboard'], 'dashboard', 'dashboard', ['dashboard'], 'dashboard'],
    [
      'the active third of five activates the last',
      ['a', 'b', 'c', 'd', 'e'],
      'c',
      'c',
      ['a', 'b', 'd', 'e'],
      'e',
    ],
    ['closing the active last activates the new last', ['a', 'b', 'c'], 'c', 'c', ['a', 'b'], 'b'],
    ['closing an inactive tab keeps the active one', ['a', 'b', 'c'], 'a', 'b', ['a', 'c'], 'a'],
    ['an id that is not open changes nothing', ['a', 'b'], 'b', 'zzz', ['a', 'b'], 'b'],
  ])('%s', (_name, tabs, active, closing, expectedTabs, expectedActive) => {
    withTabs(tabs, active);
    store().closeTab(closing);
    expect(ids()).toEqual(expectedTabs);
    expect(store().activeTabId).toBe(expectedActive);
  });
});

describe('sanitizeTabsForUser', () => {
  it.each<[string, Record<string, unknown> | null, string[], string, string[], string]>([
    [
      'no user',
      null,
      ['dashboard', 'expenses'],
      'dashboard',
      ['dashboard', 'expenses'],
      'dashboard',
    ],
    [
      'owner keeps the dashboard',
      { role: 'BUSINESS_OWNER' },
      ['dashboard'],
      'dashboard',
      ['dashboard'],
      'dashboard',
    ],
    [
      'owner after a cashier gets the dashboard back, in front',
      { role: 'BUSINESS_OWNER' },
      ['pos', 'expenses'],
      'pos',
      ['dashboard', 'pos', 'expenses'],
      'dashboard',
    ],
    [
      'super admin keeps it',
      { role: 'SUPER_ADMIN' },
      ['dashboard'],
      'dashboard',
      ['dashboard'],
      'dashboard',
    ],
    [
      'branch manager keeps it',
      { role: 'BRANCH_MANAGER' },
      ['dashboard', 'pos'],
      'dashboard',
      ['dashboard', 'pos'],
      'dashboard',
    ],
    [
      'attendant on the dashboard lands on POS first',
      { role: 'SHOP_ATTENDANT' },
      ['dashboard', 'expenses'],
      'dashboard',
      ['pos', 'expenses'],
      'pos',
    ],
    [
      'attendant keeps another active tab',
      { role: 'SHOP_ATTENDANT' },
      ['dashboard', 'expenses'],
      'expenses',
      ['pos', 'expenses'],
      'expenses',
    ],
    [
      'an open checkout is not duplicated nor moved',
      { role: 'SHOP_ATTENDANT' },
      ['expenses', 'dashboard', 'pos'],
      'dashboard',
      ['expenses', 'pos'],
      'pos',
    ],
    [
      'an unknown role is treated like an attendant',
      { role: 'FINANCE_ADMIN' },
      ['dashboard'],
      'dashboard',
      ['pos'],
      'pos',
    ],
    [
      'a fashion attendant lands on the fashion checkout',
      { role: 'SHOP_ATTENDANT', onboardingBusinessType: 'FASHION' },
      ['dashboard'],
      'dashboard',
      ['fashion_pos'],
      'fashion_pos',
    ],
  ])('%s', (_name, user, tabs, active, expectedTabs, expectedActive) => {
    withTabs(tabs, active);
    store().sanitizeTabsForUser(user);
    expect(ids()).toEqual(expectedTabs);
    expect(store().activeTabId).toBe(expectedActive);
  });

  it('titles the inserted checkout "POS" for both business types', () => {
    store().sanitizeTabsForUser({ role: 'SHOP_ATTENDANT', onboardingBusinessType: 'FASHION' });
    expect(store().openTabs[0]).toEqual({ id: 'fashion_pos', title: 'POS' });
    // Opened from the rail instead, the fashion checkout shows its id.
    useWorkspaceStore.setState(initialWorkspaceFields());
    store().openTab('fashion_pos');
    expect(store().openTabs.at(-1)?.title).toBe('fashion_pos');
  });
});

describe('small flags', () => {
  it('toggles navigation groups in and out', () => {
    store().toggleNavGroup('inventory');
    expect(store().expandedNavGroups).toEqual(['sales', 'inventory']);
    store().toggleNavGroup('sales');
    expect(store().expandedNavGroups).toEqual(['inventory']);
  });

  it('counts unread notifications and marks one read', () => {
    useWorkspaceStore.setState({
      notifications: [
        { id: 1, type: 'warning', icon: 'Bell', message: 'Low stock', time: '09:00', read: false },
        { id: 2, type: 'info', icon: 'Bell', message: 'Hello', time: '09:01', read: false },
      ],
    });
    expect(store().unreadCount()).toBe(2);
    store().markNotificationRead(2);
    expect(store().unreadCount()).toBe(1);
    expect(store().notifications[0]?.read).toBe(false);
  });
});

describe('persistence', () => {
  it('stores only the tabs and the active id, as version 0', () => {
    store().openTab('customer_detail:c1', { title: 'Ada', params: { customerId: 'c1' } });
    store().toggleTheme();
    const saved = JSON.parse(localStorage.getItem(WORKSPACE_STORAGE_KEY) ?? 'null');
    expect(saved).toEqual({
      state: {
        openTabs: [
          { id: 'dashboard', title: 'Dashboard' },
          { id: 'customer_detail:c1', title: 'Ada', params: { customerId: 'c1' } },
        ],
        activeTabId: 'customer_detail:c1',
      },
      version: 0,
    });
  });

  async function freshStore() {
    vi.resetModules();
    // A fresh module graph has an empty registry: register as the program does.
    await import('../register-features');
    const mod = await import('./workspace-store');
    return mod.useWorkspaceStore.getState();
  }

  const savedTabs: WorkspaceTab[] = [
    { id: 'pos', title: 'POS' },
    { id: 'expenses', title: 'Expenses' },
  ];

  it('restores the tabs and active tab at start but not the theme', async () => {
    localStorage.setItem(
      WORKSPACE_STORAGE_KEY,
      JSON.stringify({
        state: { openTabs: savedTabs, activeTabId: 'expenses', theme: true },
        version: 0,
      }),
    );
    const restored = await freshStore();
    expect(restored.openTabs).toEqual(savedTabs);
    expect(restored.activeTabId).toBe('expenses');
    expect(restored.theme).toBe(false);
    expect(restored.expandedNavGroups).toEqual(['sales']);
  });

  it('ignores a stored state of another version, with the migration error', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(
      WORKSPACE_STORAGE_KEY,
      JSON.stringify({ state: { openTabs: savedTabs, activeTabId: 'pos' }, version: 1 }),
    );
    const restored = await freshStore();
    expect(restored.openTabs).toEqual([{ id: 'dashboard', title: 'Dashboard' }]);
    expect(errors).toHaveBeenCalledWith(
      "State loaded from storage couldn't be migrated since no migrate function was provided",
    );
    errors.mockRestore();
  });

  it.each([
    ['text that is not JSON', '{not json'],
    [
      'an empty tab list',
      JSON.stringify({ state: { openTabs: [], activeTabId: 'pos' }, version: 0 }),
    ],
    [
      'tabs without ids',
      JSON.stringify({ state: { openTabs: [{ title: 'x' }], activeTabId: 'x' }, version: 0 }),
    ],
    [
      'a tab list that is not a list',
      JSON.stringify({ state: { openTabs: 'pos', activeTabId: 'pos' }, version: 0 }),
    ],
  ])('keeps the initial tabs when the stored state is %s', async (_name, raw) => {
    localStorage.setItem(WORKSPACE_STORAGE_KEY, raw);
    const restored = await freshStore();
    expect(restored.openTabs).toEqual([{ id: 'dashboard', title: 'Dashboard' }]);
    expect(restored.activeTabId).toBe('dashboard');
  });

  it('points a stored active id that is not open at the first tab', async () => {
    localStorage.setItem(
      WORKSPACE_STORAGE_KEY,
      JSON.stringify({ state: { openTabs: savedTabs, activeTabId: 'gone' }, version: 0 }),
    );
    expect((await freshStore()).activeTabId).toBe('pos');
  });
});
