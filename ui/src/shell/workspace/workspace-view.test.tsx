import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import type { User } from '@/core/session/user';
import type { WorkspacePageProps } from '@/core/modules/feature-module';
import { registerModules, unregisterModule } from '@/core/modules/registry';
import { runRibbonAction } from '../frame/ribbon-actions';
import { initialWorkspaceFields, useWorkspaceStore } from './workspace-store';
import { TabBar, Workspace } from './workspace-view';

function NotePage({ tabId, setRibbonAction }: WorkspacePageProps) {
  const [text, setText] = useState('');
  const [added, setAdded] = useState(0);
  // Offers the ribbon's "Add Item" as the inventory page does with its own button.
  useState(() => setRibbonAction('add_item', () => setAdded((n) => n + 1)));
  return (
    <div>
      <input aria-label={`note ${tabId}`} value={text} onChange={(e) => setText(e.target.value)} />
      <span>added {added}</span>
    </div>
  );
}

const loadNotes = vi.fn(async () => ({ default: NotePage }));
registerModules([
  {
    id: 'test-notes',
    pages: [
      { id: 'test_notes', load: loadNotes },
      { id: 'test_notes_b', load: loadNotes },
    ],
  },
]);
// test_notes is loaded by the other tests; test_notes_b only by the loading test.
afterAll(() => unregisterModule('test-notes'));

function signIn(user: User) {
  useAuthStore.setState({ user, isAuthenticated: true });
}

function openOnly(id: string) {
  useWorkspaceStore.setState({ openTabs: [{ id, title: id }], activeTabId: id });
}

const frame = () =>
  render(
    <>
      <TabBar />
      <Workspace />
    </>,
  );

beforeEach(() => {
  localStorage.clear();
  loadNotes.mockClear();
  useWorkspaceStore.setState(initialWorkspaceFields());
});
afterEach(cleanup);

describe('page gates', () => {
  it.each<[string, User, string, string]>([
    [
      'owner reaches an owners-only page',
      { role: 'BUSINESS_OWNER' },
      'branches',
      'Branch Management',
    ],
    [
      'branch manager is kept out of settings',
      { role: 'BRANCH_MANAGER', customPermissions: {} },
      'settings',
      'Settings and business management are restricted to business owners.',
    ],
    [
      'manage_staff does not open the owner gate of staff permissions',
      { role: 'BRANCH_MANAGER', customPermissions: { manage_staff: true } },
      'staff_permissions',
      'Settings and business management are restricted to business owners.',
    ],
    [
      'branch manager without grants on the dashboard',
      { role: 'BRANCH_MANAGER', customPermissions: {} },
      'dashboard',
      "You don't have permission to view the dashboard.",
    ],
    [
      'attendant without the expenses key',
      { role: 'SHOP_ATTENDANT', customPermissions: { view_analytics: true } },
      'expenses',
      "You don't have permission to view this page.",
    ],
    [
      'customer detail follows the customers key',
      { role: 'SHOP_ATTENDANT', customPermissions: {} },
      'customer_detail:c1',
      "You don't have permission to view this page.",
    ],
    [
      'item detail opens with an implied inventory grant',
      { role: 'SHOP_ATTENDANT', customPermissions: { manage_inventory: true } },
      'item_detail:i1',
      // The item page's way back to the list, drawn whatever the item's fate.
      'Back',
    ],
    [
      'branch detail is for owners',
      { role: 'BRANCH_MANAGER', customPermissions: {} },
      'branch_detail:b1',
      'Settings and business management are restricted to business owners.',
    ],
    [
      'an unknown id shows the work-in-progress panel ungated',
      { role: 'SHOP_ATTENDANT' },
      'no_such_page',
      'Work in Progress: no_such_page',
    ],
  ])('%s', async (_name, user, tabId, text) => {
    signIn(user);
    openOnly(tabId);
    frame();
    // A built page arrives a moment after its tab: its code is loaded on first use.
    expect(await screen.findByText(text)).toBeTruthy();
  });

  it('re-evaluates the gate when the user record changes', async () => {
    signIn({ role: 'SHOP_ATTENDANT', customPermissions: {} });
    openOnly('expiry_management');
    frame();
    expect(screen.getByText('Access Restricted')).toBeTruthy();
    act(() => signIn({ role: 'SHOP_ATTENDANT', customPermissions: { view_expiry: true } }));
    expect(await screen.findByText('Expiry Management')).toBeTruthy();
  });
});

describe('workspace tabs', () => {
  it('loads a page only when its tab is opened, and once', async () => {
    signIn({ role: 'BUSINESS_OWNER' });
    frame();
    expect(loadNotes).not.toHaveBeenCalled();
    act(() => useWorkspaceStore.getState().openTab('test_notes_b'));
    await screen.findByLabelText('note test_notes_b');
    act(() => useWorkspaceStore.getState().closeTab('test_notes_b'));
    act(() => useWorkspaceStore.getState().openTab('test_notes_b'));
    await screen.findByLabelText('note test_notes_b');
    expect(loadNotes).toHaveBeenCalledTimes(1);
  });

  it('keeps typed text in a hidden tab', async () => {
    signIn({ role: 'BUSINESS_OWNER' });
    frame();
    act(() => useWorkspaceStore.getState().openTab('test_notes'));
    const field = (await screen.findByLabelText('note test_notes')) as HTMLInputElement;
    fireEvent.change(field, { target: { value: 'half-typed' } });
    fireEvent.click(screen.getByText('Dashboard'));
    expect(field.closest<HTMLElement>('[role=tabpanel]')!.style.display).toBe('none');
    fireEvent.click(screen.getByText('test_notes'));
    expect((screen.getByLabelText('note test_notes') as HTMLInputElement).value).toBe('half-typed');
  });

  it('the close mark closes a tab without activating it', () => {
    signIn({ role: 'BUSINESS_OWNER' });
    useWorkspaceStore.getState().openTab('pos');
    useWorkspaceStore.getState().openTab('expenses');
    frame();
    fireEvent.click(screen.getByLabelText('Close POS'));
    const ws = useWorkspaceStore.getState();
    expect(ws.openTabs.map((t) => t.id)).toEqual(['dashboard', 'expenses']);
    expect(ws.activeTabId).toBe('expenses');
    expect(screen.queryByText('Work in Progress: pos')).toBeNull();
  });

  it('runs a page-offered ribbon action for that tab only, and forgets it when the tab closes', async () => {
    signIn({ role: 'BUSINESS_OWNER' });
    frame();
    act(() => useWorkspaceStore.getState().openTab('test_notes'));
    await screen.findByLabelText('note test_notes');
    expect(runRibbonAction('dashboard', 'add_item')).toBe(false);
    act(() => {
      expect(runRibbonAction('test_notes', 'add_item')).toBe(true);
    });
    expect(screen.getByText('added 1')).toBeTruthy();
    act(() => useWorkspaceStore.getState().closeTab('test_notes'));
    expect(runRibbonAction('test_notes', 'add_item')).toBe(false);
  });
});
