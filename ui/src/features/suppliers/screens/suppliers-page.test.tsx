import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import type { Supplier } from '../lib/supplier-rules';
import SuppliersPage, { EMPTY_SUPPLIERS_TEXT } from './suppliers-page';

// A stand-in for /suppliers (the real routes are tested in the service) and
// for the payable debts lookup, whose routes arrive with the debts pages.
let suppliers: Supplier[] = [];
let plainArray = false;
let debts: { search: string; remainingAmount: unknown }[] = [];
let debtsFail = false;
let nextId = 1;

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/debts') {
    if (debtsFail) return { status: 500, body: { message: 'down' } };
    const search = params.get('search') ?? '';
    return { status: 200, body: { data: debts.filter((d) => d.search === search) } };
  }
  if (path === '/suppliers' && req.method === 'GET') {
    const search = (params.get('search') ?? '').toLowerCase();
    const all = suppliers.filter((s) => !search || s.name!.toLowerCase().includes(search));
    if (plainArray) return { status: 200, body: all };
    const limit = Number(params.get('limit'));
    const page = Number(params.get('page'));
    return {
      status: 200,
      body: {
        data: all.slice((page - 1) * limit, page * limit),
        meta: {
          total: all.length,
          page,
          limit,
          lastPage: Math.max(1, Math.ceil(all.length / limit)),
        },
      },
    };
  }
  if (path === '/suppliers' && req.method === 'POST') {
    const body = req.body as Supplier;
    if (!body.name) return { status: 400, body: { message: ['name is required'] } };
    suppliers.push({ ...body, _id: `s${nextId++}` });
    return { status: 201, body: {} };
  }
  const m = /^\/suppliers\/([^/]+)$/.exec(path!);
  const s = m && suppliers.find((x) => x._id === m[1]);
  if (!s) return { status: 404, body: { message: 'Supplier not found.' } };
  if (req.method === 'PATCH') {
    Object.assign(s, req.body);
    return { status: 200, body: {} };
  }
  if (req.method === 'DELETE') {
    if (s.name === 'Locked')
      return { status: 403, body: { message: 'You may not delete suppliers.' } };
    suppliers = suppliers.filter((x) => x !== s);
    return { status: 200, body: {} };
  }
  return { status: 404, body: { message: 'no route' } };
}

let service: StubService;
beforeAll(async () => {
  service = await startStubService(handle);
});
afterAll(() => service.close());

beforeEach(() => {
  suppliers = [
    {
      _id: 'a',
      name: 'Nestle Nigeria',
      contactPerson: 'Funke',
      phone: '0803',
      email: 'n@n.ng',
      category: 'Beverages',
    },
    { _id: 'b', name: 'Bua Foods', address: 'Kano' },
  ];
  plainArray = false;
  debts = [
    { search: 'Nestle Nigeria', remainingAmount: 15000 },
    { search: 'Nestle Nigeria', remainingAmount: 2500.5 },
  ];
  debtsFail = false;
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
const cells = (row: HTMLElement) =>
  [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);

describe('Suppliers page', () => {
  it('shows each supplier with its contact cells, and asks for page 1 of 20', async () => {
    render(<SuppliersPage />);
    await screen.findByText('Nestle Nigeria');
    expect(cells(rowOf('Nestle Nigeria')).slice(0, 5)).toEqual([
      'Nestle Nigeria',
      'Funke',
      '0803 · n@n.ng',
      '—',
      'Beverages',
    ]);
    expect(cells(rowOf('Bua Foods')).slice(0, 5)).toEqual(['Bua Foods', '—', '—', 'Kano', '—']);
    const list = service.requests.find((r) => r.path.startsWith('/suppliers?'))!;
    expect(Object.fromEntries(new URLSearchParams(list.path.split('?')[1]))).toEqual({
      page: '1',
      limit: '20',
    });
  });

  it('hides the pager for a plain array of 7', async () => {
    suppliers = Array.from({ length: 7 }, (_, i) => ({ _id: `p${i}`, name: `Supplier ${i}` }));
    plainArray = true;
    render(<SuppliersPage />);
    await screen.findByText('Supplier 6');
    expect(screen.queryByText(/Page \d+ of/)).toBeNull();
    expect(screen.queryByLabelText('Rows per page')).toBeNull();
  });

  // Each change of page waits out the list's pause before loading; a busy
  // machine may need longer than the default wait for that.
  const SLOW = { timeout: 10_000 };
  it(
    'pages a paged answer of 3 pages with 10, 20 or 50 rows a page',
    { timeout: 60_000 },
    async () => {
      suppliers = Array.from({ length: 25 }, (_, i) => ({
        _id: `q${i}`,
        name: `Vendor ${String(i).padStart(2, '0')}`,
      }));
      render(<SuppliersPage />);
      await screen.findByText('Page 1 of 2');
      const sizes = within(screen.getByLabelText('Rows per page')).getAllByRole('option');
      expect(sizes.map((o) => o.textContent)).toEqual(['10', '20', '50']);
      fireEvent.change(screen.getByLabelText('Rows per page'), { target: { value: '10' } });
      await screen.findByText('Page 1 of 3', {}, SLOW);
      expect((screen.getByText('Prev') as HTMLButtonElement).disabled).toBe(true);
      fireEvent.click(screen.getByText('Next'));
      await screen.findByText('Page 2 of 3', {}, SLOW);
      fireEvent.click(screen.getByText('Next'));
      await screen.findByText('Page 3 of 3', {}, SLOW);
      expect((screen.getByText('Next') as HTMLButtonElement).disabled).toBe(true);
      expect(screen.getByText('Vendor 24')).toBeTruthy();
    },
  );

  it('estimates what is owed from payable debts; the estimate outlives a reload after an edit', async () => {
    render(<SuppliersPage />);
    await screen.findByText('Nestle Nigeria');
    fireEvent.click(within(rowOf('Nestle Nigeria')).getByText('Check balance'));
    const owed = await within(rowOf('Nestle Nigeria')).findByText('₦17,500.5');
    expect(owed.className).toContain('sup-owed-due');
    const lookup = service.requests.find((r) => r.path.startsWith('/debts'))!;
    expect(Object.fromEntries(new URLSearchParams(lookup.path.split('?')[1]))).toEqual({
      type: 'PAYABLE',
      search: 'Nestle Nigeria',
      limit: '100',
    });

    fireEvent.click(within(rowOf('Bua Foods')).getByText('Check balance'));
    const none = await within(rowOf('Bua Foods')).findByText('₦0');
    expect(none.className).not.toContain('sup-owed-due');

    fireEvent.click(within(rowOf('Nestle Nigeria')).getByText('Edit'));
    expect((screen.getByPlaceholderText('Address') as HTMLInputElement).value).toBe('');
    fireEvent.change(screen.getByPlaceholderText('Phone Number'), { target: { value: '0809' } });
    fireEvent.click(screen.getByText('Save Supplier'));
    await waitFor(() => expect(toasts()).toContain('Supplier updated.'));
    // The reload redraws the table, so the row is looked up again.
    await screen.findByText('0809 · n@n.ng');
    expect(within(rowOf('Nestle Nigeria')).getByText('₦17,500.5')).toBeTruthy();
  });

  it.each<{ grant: Record<string, boolean>; checks: boolean }>([
    { grant: { view_suppliers: true }, checks: false },
    { grant: { view_suppliers: true, view_creditors: true }, checks: true },
    { grant: { view_suppliers: true, manage_creditors: true }, checks: true },
  ])('a member granted $grant is offered the estimate: $checks', async ({ grant, checks }) => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: grant },
    });
    render(<SuppliersPage />);
    await screen.findByText('Nestle Nigeria');
    const offered = within(rowOf('Nestle Nigeria')).queryByText('Check balance');
    expect(offered !== null).toBe(checks);
    if (!checks) expect(cells(rowOf('Nestle Nigeria'))).toContain('—');
  });

  it('a failed balance lookup keeps the button and says so', async () => {
    debtsFail = true;
    render(<SuppliersPage />);
    await screen.findByText('Nestle Nigeria');
    fireEvent.click(within(rowOf('Nestle Nigeria')).getByText('Check balance'));
    await waitFor(() => expect(toasts()).toContain('Failed to load balance.'));
    expect(within(rowOf('Nestle Nigeria')).getByText('Check balance')).toBeTruthy();
  });

  it('adds a supplier, shows the service refusal, and deletes after confirming', async () => {
    render(<SuppliersPage />);
    await screen.findByText('Nestle Nigeria');
    fireEvent.click(screen.getByText('+ Add Supplier'));
    expect(screen.getByText('Add New Supplier')).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText('Supplier Name'), {
      target: { value: 'Dangote Sugar' },
    });
    fireEvent.change(screen.getByPlaceholderText('Category (e.g. Beverages)'), {
      target: { value: 'Sugar' },
    });
    fireEvent.click(screen.getByText('Save Supplier'));
    await screen.findByText('Dangote Sugar');
    expect(toasts()).toContain('Supplier created.');
    expect(service.requests.find((r) => r.method === 'POST')!.body).toEqual({
      name: 'Dangote Sugar',
      category: 'Sugar',
      address: '',
      contactPerson: '',
      phone: '',
      email: '',
    });

    suppliers.push({ _id: 'z', name: 'Locked' });
    fireEvent.change(screen.getByLabelText('Search suppliers'), { target: { value: 'lock' } });
    await waitFor(() => expect(screen.queryByText('Bua Foods')).toBeNull());
    // The old rows go before the new answer is drawn: wait for the new row too.
    await screen.findByText('Locked');
    fireEvent.click(within(rowOf('Locked')).getByText('Delete'));
    expect(screen.getByText('Delete "Locked"? This cannot be undone.')).toBeTruthy();
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Delete'));
    await waitFor(() => expect(toasts()).toContain('You may not delete suppliers.'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Cancel'));

    fireEvent.change(screen.getByLabelText('Search suppliers'), { target: { value: 'bua' } });
    await waitFor(() => expect(screen.queryByText('Locked')).toBeNull());
    await screen.findByText('Bua Foods');
    fireEvent.click(within(rowOf('Bua Foods')).getByText('Delete'));
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Delete'));
    await screen.findByText(EMPTY_SUPPLIERS_TEXT);
    expect(toasts()).toContain('Supplier deleted.');
  });
});
