import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import type { StaffMember } from '../lib/staff-rules';
import StaffPage, { EMPTY_STAFF_TEXT } from './staff-page';

// A small stateful stand-in for the /users routes (the real ones are tested
// in the service). `refuse` names routes that answer 403 with a message, or
// 500 without one.
let members: StaffMember[] = [];
let refuse: Record<string, 'message' | 'bare'> = {};
let nextId = 1;

function refusal(route: string): StubAnswer | null {
  const how = refuse[route];
  if (!how) return null;
  return how === 'message'
    ? { status: 403, body: { message: `Refused: ${route}` } }
    : { status: 500, body: {} };
}

function handle(req: RecordedRequest): StubAnswer {
  const path = req.path.split('?')[0]!;
  if (path === '/branches') {
    return { status: 200, body: { data: [{ _id: 'b1', branchName: 'Yaba' }] } };
  }
  if (path === '/users' && req.method === 'GET') return { status: 200, body: { data: members } };
  if (path === '/users' && req.method === 'POST') {
    const r = refusal('create');
    if (r) return r;
    const m = { ...(req.body as StaffMember), _id: `s${nextId++}`, status: 'active' };
    members.push(m);
    return { status: 201, body: { data: m } };
  }
  const match = /^\/users\/([^/]+)(?:\/(disable|enable|reset-password))?$/.exec(path);
  const m = match && members.find((x) => x._id === match[1]);
  if (!match || !m) return { status: 404, body: { message: 'Staff member not found.' } };
  const action = match[2] ?? (req.method === 'DELETE' ? 'delete' : 'update');
  const r = refusal(action);
  if (r) return r;
  if (action === 'disable') m.status = 'disabled';
  if (action === 'enable') m.status = 'active';
  if (action === 'update') Object.assign(m, req.body);
  if (action === 'delete') members = members.filter((x) => x !== m);
  return { status: 200, body: { data: m } };
}

let service: StubService;
beforeAll(async () => {
  service = await startStubService(handle);
});
afterAll(() => service.close());

beforeEach(() => {
  members = [
    { _id: 'o1', name: 'Nkechi Owner', email: 'o@x.ng', role: 'BUSINESS_OWNER', status: 'active' },
    {
      _id: 's100',
      name: 'Musa Bello',
      email: 'musa@x.ng',
      phone: '0803',
      role: 'BRANCH_MANAGER',
      branchId: 'b1',
      status: 'active',
    },
    { _id: 's101', name: 'Ada Obi', email: 'ada@x.ng', phone: '', role: 'SHOP_ATTENDANT' },
    { _id: 'r1', name: 'Root Admin', email: 'r@x.ng', role: 'SUPER_ADMIN' },
    { _id: 's102', name: 'Fola Ade', email: 'fola@x.ng', role: 'FINANCE_ADMIN', status: 'off' },
  ];
  refuse = {};
  nextId = 1;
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
const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const writes = () => service.requests.filter((r) => r.method !== 'GET');

async function openPage() {
  render(<StaffPage />);
  await screen.findByText('Musa Bello');
  await screen.findByText('Yaba');
}

describe('Staff Management page', () => {
  it('lists staff without the owners, with role, branch, status and the row actions', async () => {
    await openPage();
    expect(screen.queryByText('Nkechi Owner')).toBeNull();
    expect(screen.queryByText('Root Admin')).toBeNull();
    const cells = (name: string) => [...rowOf(name).cells].slice(0, 6).map((c) => c.textContent);
    expect(cells('Musa Bello')).toEqual([
      'Musa Bello',
      'musa@x.ng',
      '0803',
      'Branch Manager',
      'Yaba',
      'active',
    ]);
    // No status: shown as "active" on a warning badge, and offered "Enable".
    expect(cells('Ada Obi')).toEqual([
      'Ada Obi',
      'ada@x.ng',
      '—',
      'Shop Attendant',
      'All Branches',
      'active',
    ]);
    expect(within(rowOf('Ada Obi')).getByText('active').className).toBe('badge badge-warning');
    expect(cells('Fola Ade')[3]).toBe('FINANCE ADMIN');
    const actions = (name: string) =>
      within(rowOf(name))
        .getAllByRole('button')
        .map((b) => b.textContent);
    expect(actions('Musa Bello')).toEqual(['Edit', 'Reset Password', 'Disable', 'Delete']);
    expect(actions('Ada Obi')).toEqual(['Edit', 'Reset Password', 'Enable', 'Delete']);
  });

  it('shows the empty text when only owners come back', async () => {
    members = members.filter((m) => m.role === 'BUSINESS_OWNER');
    render(<StaffPage />);
    await screen.findByText(EMPTY_STAFF_TEXT);
  });

  it('adds a member with the whole form, an empty password included, then reloads', async () => {
    await openPage();
    fireEvent.click(screen.getByText('+ Add Staff'));
    screen.getByText('Add New Staff Member');
    fireEvent.change(screen.getByPlaceholderText('Full Name'), { target: { value: 'Kemi Ade' } });
    fireEvent.change(screen.getByPlaceholderText('Email'), { target: { value: 'kemi@x.ng' } });
    fireEvent.change(screen.getByPlaceholderText('Phone'), { target: { value: '0809' } });
    expect(
      (screen.getByPlaceholderText('Password (leave blank to auto-generate)') as HTMLInputElement)
        .type,
    ).toBe('password');
    fireEvent.click(screen.getByText('Save Staff Member'));
    await screen.findByText('Kemi Ade');
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([
      [
        'POST',
        '/users',
        {
          name: 'Kemi Ade',
          email: 'kemi@x.ng',
          phone: '0809',
          password: '',
          role: 'SHOP_ATTENDANT',
          branchId: '',
        },
      ],
    ]);
    expect(toasts()).toContain('Staff member added.');
    expect(screen.queryByText('Add New Staff Member')).toBeNull();
  });

  it('edits without a password and with the e-mail locked; a refusal keeps the dialog', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Musa Bello')).getByText('Edit'));
    screen.getByText('Edit Staff Member');
    expect((screen.getByPlaceholderText('Email') as HTMLInputElement).disabled).toBe(true);
    expect(screen.queryByPlaceholderText('Password (leave blank to auto-generate)')).toBeNull();
    fireEvent.change(screen.getByLabelText('Branch'), { target: { value: '' } });
    refuse = { update: 'message' };
    fireEvent.click(screen.getByText('Save Staff Member'));
    await waitFor(() => expect(toasts()).toContain('Refused: update'));
    screen.getByText('Edit Staff Member');

    refuse = {};
    fireEvent.click(screen.getByText('Save Staff Member'));
    await waitFor(() => expect(toasts()).toContain('Staff member updated.'));
    const sent = writes().map((r) => r.body);
    expect(sent[1]).toEqual({
      name: 'Musa Bello',
      email: 'musa@x.ng',
      phone: '0803',
      role: 'BRANCH_MANAGER',
      branchId: '',
    });
    await screen.findAllByText('All Branches');
  });

  it.each([
    ['message', 'Refused: create'],
    ['bare', 'Failed to save staff member.'],
  ] as const)('a refused add (%s) reports "%s"', async (how, text) => {
    await openPage();
    refuse = { create: how };
    fireEvent.click(screen.getByText('+ Add Staff'));
    fireEvent.change(screen.getByPlaceholderText('Full Name'), { target: { value: 'K' } });
    fireEvent.change(screen.getByPlaceholderText('Email'), { target: { value: 'k@x.ng' } });
    fireEvent.change(screen.getByPlaceholderText('Phone'), { target: { value: '1' } });
    fireEvent.click(screen.getByText('Save Staff Member'));
    await waitFor(() => expect(toasts()).toEqual([text]));
    screen.getByText('Add New Staff Member');
  });

  it('disables and enables with the name in the message, or reports the refusal', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Musa Bello')).getByText('Disable'));
    await waitFor(() => expect(toasts()).toContain("Musa Bello's access disabled."));
    await waitFor(() => within(rowOf('Musa Bello')).getByText('Enable'));
    fireEvent.click(within(rowOf('Ada Obi')).getByText('Enable'));
    await waitFor(() => expect(toasts()).toContain("Ada Obi's access enabled."));
    refuse = { disable: 'bare' };
    await waitFor(() => within(rowOf('Ada Obi')).getByText('Disable'));
    fireEvent.click(within(rowOf('Ada Obi')).getByText('Disable'));
    await waitFor(() => expect(toasts()).toContain('Failed to update staff access.'));
    expect(writes().map((r) => r.path)).toEqual([
      '/users/s100/disable',
      '/users/s101/enable',
      '/users/s101/disable',
    ]);
  });

  it('resets a password trimmed, sends nothing for spaces, and keeps the text on cancel', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Ada Obi')).getByText('Reset Password'));
    screen.getByText('Reset Password — Ada Obi');
    const field = () => screen.getByPlaceholderText('New password') as HTMLInputElement;
    fireEvent.change(field(), { target: { value: '    ' } });
    fireEvent.submit(field().form!);
    fireEvent.change(field(), { target: { value: '  Fresh#pass9 ' } });
    fireEvent.click(screen.getByText('Cancel'));
    expect(screen.queryByText('Reset Password — Ada Obi')).toBeNull();

    fireEvent.click(within(rowOf('Ada Obi')).getByText('Reset Password'));
    expect(field().value).toBe('  Fresh#pass9 ');
    refuse = { 'reset-password': 'message' };
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Reset Password'));
    await waitFor(() => expect(toasts()).toContain('Refused: reset-password'));
    expect(field().value).toBe('  Fresh#pass9 ');

    refuse = {};
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Reset Password'));
    await waitFor(() => expect(toasts()).toContain('Password reset for Ada Obi.'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(writes().map((r) => [r.path, r.body])).toEqual([
      ['/users/s101/reset-password', { newPassword: 'Fresh#pass9' }],
      ['/users/s101/reset-password', { newPassword: 'Fresh#pass9' }],
    ]);
    fireEvent.click(within(rowOf('Ada Obi')).getByText('Reset Password'));
    expect(field().value).toBe('');
  });

  it('removes after confirmation; a refused removal keeps the confirmation open', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Fola Ade')).getByText('Delete'));
    const dialog = screen.getByRole('dialog');
    within(dialog).getByText('Delete staff member');
    within(dialog).getByText('Remove "Fola Ade" from your team? This cannot be undone.');
    refuse = { delete: 'bare' };
    fireEvent.click(within(dialog).getByText('Delete'));
    await waitFor(() => expect(toasts()).toContain('Failed to remove staff member.'));
    within(screen.getByRole('dialog')).getByText('Delete staff member');

    refuse = {};
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Delete'));
    await waitFor(() => expect(toasts()).toContain('Staff member removed.'));
    await waitFor(() => expect(screen.queryByText('Fola Ade')).toBeNull());
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
