import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { FashionItem } from '../lib/fashion-types';
import FashionPosPage, { CHECKOUT_OFFLINE_TEXT } from './fashion-pos-page';

// A small stand-in for the fashion stock and sales routes; the real ones are tested in the service.
let stock: FashionItem[] = [];
let refuse: StubAnswer | null = null;

function handle(req: RecordedRequest): StubAnswer {
  const url = new URL(req.path, 'http://stub');
  if (url.pathname === '/fashion/inventory' && req.method === 'GET') {
    const search = (url.searchParams.get('search') ?? '').toLowerCase();
    const category = url.searchParams.get('category') ?? '';
    const rows = stock.filter(
      (i) => i.name.toLowerCase().includes(search) && (!category || i.category === category),
    );
    return { status: 200, body: { data: rows, meta: { total: rows.length } } };
  }
  if (url.pathname === '/fashion/sales' && req.method === 'POST') {
    if (refuse) return refuse;
    for (const line of (req.body as { items: { inventoryId: string; quantity: number }[] }).items) {
      const item = stock.find((i) => i._id === line.inventoryId)!;
      item.quantity = Math.max(0, item.quantity - line.quantity);
    }
    return { status: 201, body: { data: { transactionNo: 'INV-0001' } } };
  }
  return { status: 404, body: { message: 'no route' } };
}

const harness = setUpPageHarness(handle, () => {
  stock = [
    {
      _id: 'f1',
      name: 'Swiss lace',
      category: 'fabric',
      unit: 'yards',
      quantity: 2,
      buyingPrice: 800,
      sellingPrice: 1500,
      status: 'active',
    },
    {
      _id: 'f2',
      name: 'Fila cap',
      category: 'caps',
      unit: 'pieces',
      quantity: 7,
      sellingPrice: 2000,
      status: 'active',
    },
    {
      _id: 'f3',
      name: 'Oud perfume',
      category: 'perfumes',
      unit: 'bottles',
      quantity: 0,
      buyingPrice: 9000,
      sellingPrice: 15000,
      status: 'active',
    },
  ];
  refuse = null;
});
const { service: stub, goOffline, toasts } = harness;

const inventoryQueries = () =>
  stub()
    .requests.filter((r) => r.path.startsWith('/fashion/inventory'))
    .map((r) => Object.fromEntries(new URL(r.path, 'http://stub').searchParams));
const grid = () => document.querySelector('.fpos-grid') as HTMLElement;
const card = (name: string) => within(grid()).getByText(name).closest('button')!;
const cart = () => screen.getByText('Fashion POS Terminal').parentElement!;
const cartLine = (name: string) =>
  within(cart()).getByText(name).closest('.fpos-line') as HTMLElement;
const payButton = () => screen.getByRole('button', { name: /^Pay ₦|^Processing/ });

async function openPage() {
  render(<FashionPosPage />);
  await screen.findByText('Swiss lace');
}

/** Two yards of lace at 1,500 less 500, and one cap. */
function fillCart() {
  for (let i = 0; i < 3; i++) fireEvent.click(card('Swiss lace'));
  fireEvent.click(card('Fila cap'));
  fireEvent.change(within(cartLine('Swiss lace')).getByPlaceholderText('Disc ₦'), {
    target: { value: '500' },
  });
}

describe('Fashion checkout', () => {
  it('loads active stock for the search and chip at once, and shows each item as a card', async () => {
    await openPage();
    expect(inventoryQueries()).toEqual([{ search: '', category: '', status: 'active' }]);
    expect(card('Swiss lace').textContent).toBe('Swiss lace₦1,500Cost: ₦8002 yards');
    // No cost line when the buying price is not above 0.
    expect(card('Fila cap').textContent).toBe('Fila cap₦2,0007 pieces');
    const out = card('Oud perfume');
    expect(out.disabled).toBe(true);
    expect(within(out).getByText('0 bottles').className).toContain('fpos-card-qty-out');

    const chips = within(screen.getByRole('group', { name: 'Category' })).getAllByRole('button');
    expect(chips.map((c) => c.textContent)).toEqual([
      'All',
      'Fabric',
      'Ready-wear',
      'Caps',
      'Shoes',
      'Perfumes',
      'Accessories',
      'Materials',
      'Other',
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Caps' }));
    await waitFor(() => expect(screen.queryByText('Swiss lace')).toBeNull());
    expect(screen.getByRole('button', { name: 'Caps' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.change(screen.getByPlaceholderText('Search fabrics, ready-wear, accessories...'), {
      target: { value: 'zzz' },
    });
    await screen.findByText('No items available');
    expect(inventoryQueries().slice(1)).toEqual([
      { search: '', category: 'caps', status: 'active' },
      { search: 'zzz', category: 'caps', status: 'active' },
    ]);
  });

  it('keeps lines within stock in quarter steps and totals them', async () => {
    await openPage();
    expect(screen.getByText('Cart is empty')).toBeTruthy();
    expect(payButton().hasAttribute('disabled')).toBe(true);
    fillCart();
    const lace = cartLine('Swiss lace');
    expect(lace.textContent).toContain('2 yards');
    // 2 x 1,500 - 500
    expect(lace.textContent).toContain('₦2,500');
    fireEvent.click(within(lace).getByText('+'));
    expect(lace.textContent).toContain('2 yards');
    fireEvent.click(within(lace).getByText('-'));
    expect(lace.textContent).toContain('1.75 yards');
    fireEvent.change(within(lace).getByPlaceholderText('Price'), { target: { value: '2000' } });
    // 1.75 x 2,000 - 500 + 2,000
    expect(screen.getByText('Total:').parentElement!.textContent).toBe('Total:₦5,000');
    expect(payButton().textContent).toBe('Pay ₦5,000');
    fireEvent.click(within(cart()).getByRole('button', { name: 'Remove Fila cap' }));
    expect(payButton().textContent).toBe('Pay ₦3,000');
  });

  it('pays online: sends the sale, empties the cart and reloads the stock', async () => {
    await openPage();
    fillCart();
    fireEvent.change(screen.getByLabelText('Payment method'), { target: { value: 'partial' } });
    expect(screen.getByText('Balance due: ₦4,500')).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText('Amount received now ₦'), {
      target: { value: '1000' },
    });
    expect(screen.getByText('Balance due: ₦3,500')).toBeTruthy();
    fireEvent.click(payButton());
    expect(payButton().textContent).toBe('Processing...');
    await screen.findByText('Cart is empty');
    const post = stub().requests.find((r) => r.method === 'POST')!;
    expect(post.path).toBe('/fashion/sales');
    expect(post.body).toEqual({
      items: [
        {
          inventoryId: 'f1',
          name: 'Swiss lace',
          category: 'fabric',
          quantity: 2,
          unit: 'yards',
          buyingPrice: 800,
          sellingPrice: 1500,
          discount: 500,
          amount: 2500,
          profit: 900,
        },
        {
          inventoryId: 'f2',
          name: 'Fila cap',
          category: 'caps',
          quantity: 1,
          unit: 'pieces',
          buyingPrice: 0,
          sellingPrice: 2000,
          discount: 0,
          amount: 2000,
          profit: 2000,
        },
      ],
      totalAmount: 4500,
      totalProfit: 2900,
      totalDiscount: 500,
      paymentMethod: 'partial',
      amountPaid: 1000,
    });
    // The stock is read again: the lace is sold out.
    await waitFor(() => expect(card('Swiss lace').disabled).toBe(true));
    expect(inventoryQueries()).toHaveLength(2);
    expect(toasts()).toEqual([]);
  });

  it('a refused sale alerts why and keeps the cart', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    await openPage();
    fillCart();
    refuse = { status: 409, body: { message: 'Swiss lace is archived.' } };
    fireEvent.click(payButton());
    await waitFor(() =>
      expect(alert).toHaveBeenCalledWith('Checkout failed: Swiss lace is archived.'),
    );
    await waitFor(() => expect(payButton().textContent).toBe('Pay ₦4,500'));
    expect(cartLine('Swiss lace').textContent).toContain('2 yards');
    expect(cartLine('Fila cap')).toBeTruthy();
    expect(stock[0]!.quantity).toBe(2);
  });

  it('offline: shows the cached stock under the banner and queues the sale', async () => {
    await openPage();
    expect(screen.queryByText(CHECKOUT_OFFLINE_TEXT)).toBeNull();
    goOffline();
    fireEvent.click(screen.getByRole('button', { name: 'Fabric' }));
    await screen.findByText(CHECKOUT_OFFLINE_TEXT);
    // The snapshot of the last answer, whatever filter it was for.
    expect(screen.getByText('Fila cap')).toBeTruthy();
    fillCart();
    vi.spyOn(Date, 'now').mockReturnValue(1765956000123);
    fireEvent.click(payButton());
    await screen.findByText('Cart is empty');
    // The stock is read again, from the snapshot.
    await within(grid()).findByText('Swiss lace');
    expect(screen.getByText(CHECKOUT_OFFLINE_TEXT)).toBeTruthy();
    expect(toasts()).toEqual(['No connection — change saved and will sync automatically.']);
    const [queued] = mutationQueue.getAll('fashion');
    expect(queued).toMatchObject({
      feature: 'fashion',
      operation: 'create_sale',
      method: 'POST',
      path: '/fashion/sales',
      payload: { totalAmount: 4500, paymentMethod: 'cash' },
    });
    expect(queued!.displaySnapshot).toEqual({
      ...(queued!.payload as object),
      transactionNo: 'OFF-1765956000123',
    });
    expect(mutationQueue.count('fashion')).toBe(1);
  });

  it('offers the discount field only with the discount permission', async () => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { create_sales: true } },
    });
    await openPage();
    fireEvent.click(card('Fila cap'));
    expect(within(cartLine('Fila cap')).queryByPlaceholderText('Disc ₦')).toBeNull();
    expect(within(cartLine('Fila cap')).getByPlaceholderText('Price')).toBeTruthy();
  });
});
