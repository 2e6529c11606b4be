import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import type { Customer } from '@/core/records/customers/customer';
import { useAuthStore } from '@/core/session/auth-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import { DELETE_HAS_SALES_TEXT } from '../lib/customer-rules';
import CustomersPage, { EMPTY_CUSTOMERS_TEXT } from './customers-page';

// A small stateful stand-in for the customers routes (the real ones are
// tested in the service): customers with sales refuse deletion with 409.
let customers: Customer[] = [];
let withSales = new Set<string>();
let nextId = 1;

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/customers' && req.method === 'GET') {
    const search = (params.get('search') ?? '').toLowerCase();
    const status = params.get('status');
    const limit = Number(params.get('limit') ?? 20);
    const page = Number(params.get('page') ?? 1);
    const all = customers.filter(
      (c) =>
        (!search || c.name!.toLowerCase().includes(search)) && (!status || c.status === status),
    );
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
  if (path === '/customers' && req.method === 'POST') {
    const body = req.body as Customer;
    if (!body.name) return { status: 400, body: { message: ['name should not be empty'] } };
    const c = { ...body, _id: `c${nextId++}`, status: 'ACTIVE' };
    customers.push(c);
    return { status: 201, body: c };
  }
  const m = /^\/customers\/([^/]+)(\/archive)?$/.exec(path!);
  const c = m && customers.find((x) => x._id === m[1]);
  if (!m || !c) return { status: 404, body: { message: 'Customer not found' } };
  if (m[2] && req.method === 'PATCH') {
    c.status = 'ARCHIVED';
    return { status: 200, body: c };
  }
  if (req.method === 'PATCH') {
    Object.assign(c, req.body);
    return { status: 200, body: c };
  }
  if (req.method === 'DELETE') {
    if (withSales.has(c._id!)) return { status: 409, body: { message: 'Customer has sales' } };
    customers = customers.filter((x) => x !== c);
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
  customers = [
    {
      _id: 'c100',
      name: 'Ada Obi',
      phone: '0803',
      email: 'ada@example.ng',
      city: 'Ikeja',
      state: 'Lagos',
      status: 'ACTIVE',
    },
    { _id: 'c101', name: 'Bayo Ade', phone: '', state: 'Oyo', status: 'ARCHIVED' },
  ];
  withSales = new Set(['c100']);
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
const buttonsOf = (row: HTMLElement) =>
  within(row)
    .getAllByRole('button')
    .map((b) => b.textContent);
const listQueries = () =>
  service.requests
    .filter((r) => r.method === 'GET' && r.path.startsWith('/customers'))
    .map((r) => Object.fromEntries(new URLSearchParams(r.path.split('?')[1] ?? '')));

async function openPage(props: Parameters<typeof CustomersPage>[0] = {}) {
  render(<CustomersPage {...props} />);
  await screen.findByText('Ada Obi');
}

describe('Customers page', () => {
  it('lists customers with their location, status and the actions a manager has', async () => {
    const openTab = vi.fn();
    await openPage({ openTab });
    const ada = rowOf('Ada Obi');
    expect([...ada.cells].slice(0, 5).map((c) => c.textContent)).toEqual([
      'Ada Obi',
      '0803',
      'ada@example.ng',
      'Ikeja, Lagos',
      'Active',
    ]);
    expect(buttonsOf(ada)).toEqual(['View Details', 'Edit', 'Archive', 'Delete']);
    const bayo = rowOf('Bayo Ade');
    expect([...bayo.cells].slice(1, 5).map((c) => c.textContent)).toEqual([
      '—',
      '—',
      'Oyo',
      'Archived',
    ]);
    expect(buttonsOf(bayo)).toEqual(['View Details', 'Edit', 'Delete']);
    expect(screen.getByText('+ Add Customer')).toBeTruthy();
    expect(screen.getByText('Showing 1–2 of 2 customers')).toBeTruthy();

    fireEvent.click(within(ada).getByText('View Details'));
    expect(openTab).toHaveBeenCalledWith('customer_detail:c100', {
      title: 'Ada Obi',
      params: { customerId: 'c100', customerName: 'Ada Obi' },
    });
  });

  it('shows only the list and details to a user without manage_customers', async () => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { view_customers: true } },
    });
    await openPage();
    expect(screen.queryByText('+ Add Customer')).toBeNull();
    expect(buttonsOf(rowOf('Ada Obi'))).toEqual(['View Details']);
  });

  it('searches and filters by status from the first page', async () => {
    await openPage();
    fireEvent.change(screen.getByLabelText('Status'), { target: { value: 'ARCHIVED' } });
    fireEvent.change(screen.getByLabelText('Search customers'), { target: { value: 'zz' } });
    await screen.findByText(EMPTY_CUSTOMERS_TEXT);
    // The two changes within 300 ms make one request.
    expect(listQueries()).toEqual([
      { page: '1', limit: '20' },
      { page: '1', limit: '20', search: 'zz', status: 'ARCHIVED' },
    ]);
  });

  it('adds a customer, and keeps the form open when the service refuses one', async () => {
    await openPage();
    fireEvent.click(screen.getByText('+ Add Customer'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Add New Customer')).toBeTruthy();
    // The browser's own required check is bypassed by submitting the form directly.
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() => expect(toasts()).toEqual(['name should not be empty']));
    expect(screen.getByRole('dialog')).toBeTruthy();

    fireEvent.change(within(dialog).getByLabelText('Client Name'), {
      target: { value: 'Chidi Eze' },
    });
    fireEvent.change(within(dialog).getByLabelText('City'), { target: { value: 'Enugu' } });
    fireEvent.submit(dialog.querySelector('form')!);
    await screen.findByText('Chidi Eze');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(toasts()).toContain('Customer added.');
    const post = service.requests.filter((r) => r.method === 'POST').at(-1)!;
    expect(post.body).toEqual({
      name: 'Chidi Eze',
      phone: '',
      email: '',
      address: '',
      city: 'Enugu',
      state: '',
      notes: '',
    });
  });

  it('edits a customer with the whole form', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Bayo Ade')).getByText('Edit'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Edit Customer')).toBeTruthy();
    expect((within(dialog).getByLabelText('State') as HTMLInputElement).value).toBe('Oyo');
    fireEvent.change(within(dialog).getByLabelText('Phone Number'), { target: { value: '0809' } });
    fireEvent.click(within(dialog).getByText('Save Customer'));
    await waitFor(() => expect(toasts()).toContain('Customer updated.'));
    const patch = service.requests.find((r) => r.method === 'PATCH')!;
    expect(patch.path).toBe('/customers/c101');
    expect(patch.body).toEqual({
      name: 'Bayo Ade',
      phone: '0809',
      email: '',
      address: '',
      city: '',
      state: 'Oyo',
      notes: '',
    });
    await waitFor(() => expect(rowOf('Bayo Ade').cells[1]!.textContent).toBe('0809'));
  });

  it('archives at once, without asking', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Ada Obi')).getByText('Archive'));
    await waitFor(() =>
      expect(buttonsOf(rowOf('Ada Obi'))).toEqual(['View Details', 'Edit', 'Delete']),
    );
    expect(toasts()).toContain('Customer archived.');
    expect(
      service.requests.some((r) => r.method === 'PATCH' && r.path === '/customers/c100/archive'),
    ).toBe(true);
  });

  it('keeps the confirmation open when a customer with sales cannot be deleted', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Ada Obi')).getByText('Delete'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Delete customer')).toBeTruthy();
    expect(
      within(dialog).getByText(
        'Delete "Ada Obi"? Customers with sales history cannot be deleted — archive them instead.',
      ),
    ).toBeTruthy();
    await act(async () => {
      fireEvent.click(within(dialog).getByText('Delete'));
    });
    await waitFor(() => expect(toasts()).toEqual([DELETE_HAS_SALES_TEXT]));
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(within(screen.getByRole('dialog')).getByText('Delete')).toBeTruthy();

    fireEvent.click(within(screen.getByRole('dialog')).getByText('Cancel'));
    fireEvent.click(within(rowOf('Bayo Ade')).getByText('Delete'));
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Delete'));
    await waitFor(() => expect(screen.queryByText('Bayo Ade')).toBeNull());
    expect(toasts()).toContain('Customer deleted.');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
