import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { PERMISSION_CATALOGUE } from '@/access/permissions';
import { useToastStore } from '@/core/notify/toast-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import type { PermissionGrants, StaffMember } from '../lib/staff-rules';
import { StaffPermissionsSection } from './staff-permissions-section';

// The /users routes as the matrix uses them. `served` is what GET
// /users/:id/permissions answers per member (a status, or a body).
let members: StaffMember[] = [];
let served: Record<string, StubAnswer> = {};
let refuseSave = false;

function handle(req: RecordedRequest): StubAnswer {
  if (req.path === '/users') return { status: 200, body: members };
  const m = /^\/users\/([^/]+)\/permissions$/.exec(req.path);
  if (!m) return { status: 404, body: {} };
  if (req.method === 'GET') return served[m[1]!] ?? { status: 200, body: {} };
  if (refuseSave) return { status: 403, body: { message: 'Only the business owner may do that.' } };
  return {
    status: 200,
    body: { data: { permissions: (req.body as { permissions: unknown }).permissions } },
  };
}

let service: StubService;
beforeAll(async () => {
  service = await startStubService(handle);
});
afterAll(() => service.close());

beforeEach(() => {
  members = [
    { _id: 'o1', name: 'Owner', role: 'BUSINESS_OWNER' },
    {
      _id: 'a1',
      name: 'Ada Obi',
      role: 'SHOP_ATTENDANT',
      customPermissions: { create_sales: true, view_reports: false },
    },
    { _id: 'm1', name: 'Musa Bello', role: 'BRANCH_MANAGER' },
  ];
  served = {
    a1: { status: 200, body: { data: { permissions: { create_sales: true, view_staff: true } } } },
    m1: { status: 500, body: {} },
  };
  refuseSave = false;
  service.requests.length = 0;
  pointApiClientAt(service.baseURL);
  signIn();
  useToastStore.setState({ toasts: [] });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const toasts = () => useToastStore.getState().toasts.map((t) => t.message);
// By key: role queries over the whole matrix are slow in jsdom, and two
// groups share the label "View Analytics".
const switchOf = (key: string) => {
  const found = document.querySelector(`[role=switch][aria-labelledby="perm-${key}"]`);
  if (!(found instanceof HTMLElement)) throw new Error(`no switch for ${key}`);
  return found;
};
const isOn = (key: string) => switchOf(key).getAttribute('aria-checked') === 'true';
const saves = () =>
  service.requests
    .filter((r) => r.method === 'PATCH')
    .map((r) => [r.path, (r.body as { permissions: PermissionGrants }).permissions]);

async function choose(name: string) {
  const list = document.querySelector('ul[aria-label="Staff members"]') as HTMLElement;
  fireEvent.click(within(list).getByText(name));
  await waitFor(() => expect(screen.queryByText('Loading permissions…')).toBeNull());
}

describe('Staff & Permissions section', () => {
  it('lists staff without owners and shows the whole catalogue for the chosen member', async () => {
    render(<StaffPermissionsSection />);
    await screen.findByText('Select a staff member to manage their permissions.');
    expect(screen.queryByText('Owner')).toBeNull();
    screen.getByText('SHOP ATTENDANT');
    screen.getByText('BRANCH MANAGER');

    await choose('Ada Obi');
    // The service's grants replace the record's own.
    expect(isOn('create_sales')).toBe(true);
    expect(isOn('view_staff')).toBe(true);
    expect(isOn('view_reports')).toBe(false);
    const groups = [...document.querySelectorAll('h4')].map((h) => h.textContent);
    expect(groups).toEqual(PERMISSION_CATALOGUE.map((g) => g.group));
    const rows = [...document.querySelectorAll('[role=switch]')].map(
      (s) => s.parentElement!.textContent,
    );
    expect(rows).toEqual(PERMISSION_CATALOGUE.flatMap((g) => g.permissions.map((p) => p.label)));
  });

  it('sends the whole map with false entries, and a member chosen again starts from it', async () => {
    render(<StaffPermissionsSection />);
    await screen.findByText('Ada Obi');
    await choose('Ada Obi');
    fireEvent.click(switchOf('view_staff'));
    fireEvent.click(switchOf('manage_expenses'));
    fireEvent.click(switchOf('manage_expenses'));
    fireEvent.click(switchOf('view_customers'));
    fireEvent.click(screen.getByText('Save Permissions for Ada Obi'));
    await waitFor(() => expect(toasts()).toContain('Permissions updated for Ada Obi.'));
    const saved = {
      create_sales: true,
      view_staff: false,
      manage_expenses: false,
      view_customers: true,
    };
    expect(saves()).toEqual([['/users/a1/permissions', saved]]);

    // Unsaved toggles are dropped when another member is chosen.
    await choose('Musa Bello');
    served.a1 = { status: 500, body: {} };
    await choose('Ada Obi');
    expect(isOn('view_customers')).toBe(true);
    expect(isOn('view_staff')).toBe(false);
  });

  it('keeps the record grants when reading them fails, and reports a refused save', async () => {
    members[2]!.customPermissions = { view_expenses: true };
    render(<StaffPermissionsSection />);
    await screen.findByText('Musa Bello');
    await choose('Musa Bello');
    expect(isOn('view_expenses')).toBe(true);
    expect(toasts()).toEqual([]);

    // An answer without grants leaves the record's map as well.
    served.a1 = { status: 200, body: { data: {} } };
    await choose('Ada Obi');
    expect(isOn('create_sales')).toBe(true);
    expect(isOn('view_staff')).toBe(false);

    refuseSave = true;
    fireEvent.click(switchOf('view_reports'));
    fireEvent.click(screen.getByText('Save Permissions for Ada Obi'));
    await waitFor(() => expect(toasts()).toEqual(['Only the business owner may do that.']));
    expect(saves()).toEqual([
      ['/users/a1/permissions', { create_sales: true, view_reports: true }],
    ]);
  });

  it('says so when there is no staff', async () => {
    members = [members[0]!];
    render(<StaffPermissionsSection />);
    await screen.findByText('No staff members yet.');
  });
});
