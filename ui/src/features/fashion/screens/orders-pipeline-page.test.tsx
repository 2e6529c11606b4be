import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { writeCache } from '@/offline/cache/local-cache';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import { ORDER_STATUSES, type TailoringOrder } from '../lib/fashion-types';
import OrdersPipelinePage, { ORDERS_OFFLINE_TEXT } from './orders-pipeline-page';

// A stand-in for the orders routes, with the service's one-stage-at-a-time rule;
// the real routes are tested in the service.
let orders: TailoringOrder[] = [];
let nextNumber = 10;
const clients = [
  { _id: 'c1', name: 'Ngozi Eze', phone: '08031234567' },
  { _id: 'c2', name: 'Bayo Ade', email: 'bayo@example.ng' },
];

function handle(req: RecordedRequest): StubAnswer {
  const url = new URL(req.path, 'http://stub');
  const path = url.pathname;
  if (path === '/fashion/customers') return { status: 200, body: { data: clients } };
  if (path === '/fashion/orders' && req.method === 'GET') {
    const status = url.searchParams.get('status');
    return { status: 200, body: { data: orders.filter((o) => !status || o.status === status) } };
  }
  if (path === '/fashion/orders' && req.method === 'POST') {
    const body = req.body as { customerId: string; totalAmount: number; deposit: number };
    const created = {
      ...body,
      _id: `o${nextNumber}`,
      orderNumber: `ORD-00${nextNumber++}`,
      customerId: clients.find((c) => c._id === body.customerId),
      status: 'order_received' as const,
    };
    orders.unshift(created);
    return { status: 201, body: created };
  }
  const m = /^\/fashion\/orders\/([^/]+)\/status$/.exec(path);
  const row = m && orders.find((o) => o._id === m[1]);
  if (!row) return { status: 404, body: { message: 'Order not found.' } };
  const to = (req.body as { status: (typeof ORDER_STATUSES)[number] }).status;
  const step = ORDER_STATUSES.indexOf(to) - ORDER_STATUSES.indexOf(row.status);
  if (Math.abs(step) > 1) {
    return {
      status: 409,
      body: {
        message:
          'An order moves one stage at a time: from Cutting it can go to Sewing or back to Measurement Taken.',
      },
    };
  }
  row.status = to;
  return { status: 200, body: row };
}

const harness = setUpPageHarness(handle, () => {
  orders = [
    {
      _id: 'o1',
      orderNumber: 'ORD-0001',
      customerId: { _id: 'c1', name: 'Ngozi Eze' },
      status: 'cutting',
      totalAmount: 45000,
    },
    {
      _id: 'o2',
      orderNumber: 'ORD-0002',
      customerName: 'Walk-in Bayo',
      status: 'sewing',
      totalAmount: 12500.5,
    },
    { _id: 'o3', orderNumber: 'ORD-0003', status: 'delivered', totalAmount: 8000 },
  ];
  nextNumber = 10;
});
const { service: stub, goOffline, toasts } = harness;

const card = (number: string) =>
  screen.getByText(`Order #${number}`).closest('.tailor-order-card')!;
const statusOf = (number: string) =>
  within(card(number) as HTMLElement).getByRole('combobox') as HTMLSelectElement;
const cardNumbers = () =>
  [...document.querySelectorAll('.tailor-order-number')].map((n) => n.firstChild?.textContent);

async function openPage() {
  render(<OrdersPipelinePage />);
  await screen.findByText('Order #ORD-0001');
}

describe('Tailoring orders pipeline', () => {
  it('shows the stage chips and a card per order with its client, stage and amount', async () => {
    await openPage();
    expect(screen.getByText('Tailoring Orders Pipeline')).toBeTruthy();
    const chips = within(screen.getByRole('group', { name: 'Order status' })).getAllByRole(
      'button',
    );
    expect(chips.map((c) => c.textContent)).toEqual([
      'All Orders',
      'Order Received',
      'Measurement Taken',
      'Cutting',
      'Sewing',
      'Finishing',
      'Ready for Pickup',
      'Delivered',
    ]);
    expect(chips[0]!.getAttribute('aria-pressed')).toBe('true');
    expect(card('ORD-0001').textContent).toContain('Customer: Ngozi Eze');
    expect(card('ORD-0002').textContent).toContain('Customer: Walk-in Bayo');
    expect(card('ORD-0003').textContent).toContain('Customer: Guest');
    expect(card('ORD-0002').textContent).toContain('₦12,500.5');
    expect(statusOf('ORD-0001').value).toBe('cutting');
    expect([...statusOf('ORD-0001').options].map((o) => o.textContent)).toEqual(
      chips.slice(1).map((c) => c.textContent),
    );
    expect(stub().requests[0]!.path).toBe('/fashion/orders');

    fireEvent.click(screen.getByRole('button', { name: 'Sewing' }));
    await screen.findByText('Order #ORD-0002');
    expect(cardNumbers()).toEqual(['Order #ORD-0002']);
    expect(stub().requests.at(-1)!.path).toBe('/fashion/orders?status=sewing');

    fireEvent.click(screen.getByRole('button', { name: 'Finishing' }));
    await screen.findByText('No tailoring orders found');
  });

  it.each([
    ['online', 'sewing', false, 'sewing'],
    ['refused for skipping stages', 'delivered', false, 'cutting'],
    ['without a connection', 'sewing', true, 'sewing'],
  ] as const)('a status change %s', async (_, to, offline, shown) => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    await openPage();
    if (offline) goOffline();
    fireEvent.change(statusOf('ORD-0001'), { target: { value: to } });
    expect(statusOf('ORD-0001').disabled).toBe(true);
    await waitFor(() => expect(statusOf('ORD-0001').disabled).toBe(false));
    expect(statusOf('ORD-0001').value).toBe(shown);
    const queued = mutationQueue.getAll('fashion');

    if (to === 'delivered') {
      expect(alert).toHaveBeenCalledWith(
        'Failed to update status: An order moves one stage at a time: from Cutting it can go to Sewing or back to Measurement Taken.',
      );
      expect(orders[0]!.status).toBe('cutting');
      expect(queued).toEqual([]);
    } else if (offline) {
      expect(alert).not.toHaveBeenCalled();
      expect(queued).toHaveLength(1);
      expect(queued[0]).toMatchObject({
        feature: 'fashion',
        operation: 'update_order_status',
        method: 'PATCH',
        path: '/fashion/orders/o1/status',
        payload: { status: 'sewing' },
        displaySnapshot: { orderId: 'o1', status: 'sewing' },
      });
      expect(toasts()).toEqual(['No connection — change saved and will sync automatically.']);
    } else {
      expect(alert).not.toHaveBeenCalled();
      expect(orders[0]!.status).toBe('sewing');
      const patch = stub().requests.find((r) => r.method === 'PATCH')!;
      expect(patch.body).toEqual({ status: 'sewing' });
      expect(patch.headers['idempotency-key']).toBeTruthy();
      expect(queued).toEqual([]);
    }
  });

  it('offline, shows the last orders loaded under the banner, with queued stage changes', async () => {
    writeCache('fashion_orders', [
      {
        _id: 'o1',
        orderNumber: 'ORD-0001',
        customerName: 'Ngozi',
        status: 'cutting',
        totalAmount: 1,
      },
    ]);
    goOffline();
    render(<OrdersPipelinePage />);
    expect(screen.getByText('Loading orders...')).toBeTruthy();
    await screen.findByText(ORDERS_OFFLINE_TEXT);
    expect(statusOf('ORD-0001').value).toBe('cutting');
    fireEvent.change(statusOf('ORD-0001'), { target: { value: 'sewing' } });
    await waitFor(() => expect(mutationQueue.count('fashion')).toBe(1));

    // Another chip, then back: the reloaded snapshot still shows the queued stage.
    fireEvent.click(screen.getByRole('button', { name: 'Cutting' }));
    fireEvent.click(screen.getByRole('button', { name: 'All Orders' }));
    await screen.findByText('Order #ORD-0001');
    expect(statusOf('ORD-0001').value).toBe('sewing');
  });
});

describe('New Order', () => {
  const dialog = () => screen.getByRole('dialog');
  const field = (name: string) => dialog().querySelector(`[name="${name}"]`) as HTMLInputElement;
  const type = (name: string, value: string) =>
    fireEvent.change(field(name), { target: { value } });
  const submit = () => fireEvent.submit(dialog().querySelector('form')!);

  async function openDialog() {
    await openPage();
    fireEvent.click(screen.getByRole('button', { name: 'New Order' }));
    await waitFor(() => expect(within(dialog()).getByText('Ngozi Eze (08031234567)')).toBeTruthy());
  }

  function fill(deposit: string) {
    type('customerId', 'c2');
    type('description', 'Two kaftans, cream lace');
    type('totalAmount', '30000');
    type('deposit', deposit);
    type('dueDate', '2027-01-05');
  }

  it('is offered only to members who manage orders', async () => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { view_inventory: true } },
    });
    await openPage();
    expect(screen.queryByRole('button', { name: 'New Order' })).toBeNull();
  });

  it('finds a client by name or contact, checks the amounts and creates the order', async () => {
    await openDialog();
    fireEvent.change(within(dialog()).getByLabelText('Search clients'), {
      target: { value: 'example' },
    });
    expect(
      [...(field('customerId') as unknown as HTMLSelectElement).options].map((o) => o.textContent),
    ).toEqual(['Select Client', 'Bayo Ade (bayo@example.ng)']);

    fill('30000.01');
    submit();
    expect(within(dialog()).getByRole('alert').textContent).toBe(
      'Deposit cannot be more than the agreed amount.',
    );
    expect(stub().requests.some((r) => r.method === 'POST')).toBe(false);

    type('deposit', '10000');
    submit();
    await waitFor(() => expect(toasts()).toContain('Order created.'));
    expect(stub().requests.find((r) => r.method === 'POST')!.body).toEqual({
      customerId: 'c2',
      description: 'Two kaftans, cream lace',
      totalAmount: 30000,
      deposit: 10000,
      dueDate: '2027-01-05',
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    await screen.findByText('Order #ORD-0010');
    expect(card('ORD-0010').textContent).toContain('Customer: Bayo Ade');
  });

  it('without a connection, shows the order at the top under an offline number', async () => {
    await openDialog();
    goOffline();
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(1765990000000);
    fill('');
    submit();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(cardNumbers()).toEqual([
      'Order #OFF-1765990000000',
      'Order #ORD-0001',
      'Order #ORD-0002',
      'Order #ORD-0003',
    ]);
    expect(statusOf('OFF-1765990000000').value).toBe('order_received');
    expect(card('OFF-1765990000000').textContent).toContain('Customer: Bayo Ade');
    expect(card('OFF-1765990000000').textContent).toContain('Pending Sync');
    expect(toasts()).toEqual(['No connection — change saved and will sync automatically.']);
    expect(mutationQueue.getAll('fashion')[0]).toMatchObject({
      operation: 'create_order',
      method: 'POST',
      path: '/fashion/orders',
      payload: { customerId: 'c2', totalAmount: 30000, deposit: 0 },
    });
  });
});
