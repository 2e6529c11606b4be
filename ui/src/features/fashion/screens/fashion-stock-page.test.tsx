import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { FashionItem } from '../lib/fashion-types';
import FashionStockPage, { STOCK_OFFLINE_TEXT } from './fashion-stock-page';

// A small stand-in for the fashion stock routes; the real ones are tested in the service.
let stock: FashionItem[] = [];
let nextId = 1;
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
  if (refuse) return refuse;
  if (url.pathname === '/fashion/inventory' && req.method === 'POST') {
    const row = { ...(req.body as FashionItem), _id: `n${nextId++}`, status: 'active' as const };
    stock.push(row);
    return { status: 201, body: { data: row } };
  }
  const row = stock.find((i) => url.pathname === `/fashion/inventory/${i._id}`);
  if (row && req.method === 'PATCH') {
    Object.assign(row, req.body);
    return { status: 200, body: { data: row } };
  }
  return { status: 404, body: { message: 'Item not found.' } };
}

const harness = setUpPageHarness(handle, () => {
  stock = [
    {
      _id: 'f1',
      name: 'Swiss lace',
      category: 'fabric',
      unit: 'yards',
      quantity: 5,
      buyingPrice: 800,
      sellingPrice: 1500,
    },
    {
      _id: 'f2',
      name: 'Fila cap',
      category: 'caps',
      unit: 'pieces',
      quantity: 6,
      buyingPrice: 1200,
      sellingPrice: 2000,
    },
    {
      _id: 'f3',
      name: 'Agbada',
      category: 'ready-wear',
      unit: 'pieces',
      quantity: 12.5,
      buyingPrice: 30000,
      sellingPrice: 45000.5,
    },
  ];
  nextId = 1;
  refuse = null;
});
const { service: stub, goOffline, toasts } = harness;

const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const cells = (name: string) => [...rowOf(name).querySelectorAll('td')];
const dialog = () => screen.getByRole('dialog');
const field = (label: string) => within(dialog()).getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) =>
  fireEvent.change(field(label), { target: { value } });
const save = () => fireEvent.click(within(dialog()).getByText('Save'));
const writes = () => stub().requests.filter((r) => r.method !== 'GET');

async function openPage() {
  render(<FashionStockPage />);
  await screen.findByText('Swiss lace');
}

describe('Fashion stock list', () => {
  it('lists the stock by search and chip at once, low quantities in red', async () => {
    await openPage();
    expect(screen.getByText('Fashion Stock & Materials')).toBeTruthy();
    expect(cells('Agbada').map((c) => c.textContent)).toEqual([
      'Agbada',
      'Ready-wear',
      '12.5 pieces',
      '₦30,000',
      '₦45,000.5',
      'Edit',
    ]);
    expect(cells('Swiss lace')[2]!.className).toBe('fstock-low');
    expect(cells('Fila cap')[2]!.className).toBe('');

    const chips = within(screen.getByRole('group', { name: 'Category' })).getAllByRole('button');
    expect(chips[0]!.textContent).toBe('All Categories');
    fireEvent.click(screen.getByRole('button', { name: 'Caps' }));
    await waitFor(() => expect(screen.queryByText('Swiss lace')).toBeNull());
    fireEvent.change(screen.getByPlaceholderText('Search items by name, barcode, SKU...'), {
      target: { value: 'nothing' },
    });
    await screen.findByText('No fashion inventory items found');
    const queries = stub().requests.map((r) =>
      Object.fromEntries(new URL(r.path, 'http://stub').searchParams),
    );
    expect(queries).toEqual([
      { search: '', category: '' },
      { search: '', category: 'caps' },
      { search: 'nothing', category: 'caps' },
    ]);
  });

  it('offline: shows the cached stock under the banner', async () => {
    await openPage();
    goOffline();
    fireEvent.click(screen.getByRole('button', { name: 'Shoes' }));
    await screen.findByText(STOCK_OFFLINE_TEXT);
    expect(screen.getByText('Agbada')).toBeTruthy();
  });

  it.each([
    [{ Name: ' ' }, 'Name is required.'],
    [{ Unit: '' }, 'Unit is required.'],
    [{ Quantity: '2.3' }, 'Quantity must be in steps of 0.25 (e.g. 1, 1.25, 1.5).'],
    [{ 'Buying Price': '-5' }, 'Buying price must be a number of 0 or more.'],
  ])('the item dialog checks before sending: %o', async (change, message) => {
    await openPage();
    fireEvent.click(screen.getByText('Add Item'));
    type('Name', 'Ankara');
    type('Unit', 'yards');
    for (const [label, value] of Object.entries(change)) type(label, value);
    save();
    expect(within(dialog()).getByRole('alert').textContent).toBe(message);
    expect(writes()).toEqual([]);
  });

  it('adds an item, then edits one, and the list follows', async () => {
    await openPage();
    fireEvent.click(screen.getByText('Add Item'));
    expect(within(dialog()).getByText('Add Item')).toBeTruthy();
    const unit = field('Unit');
    expect(unit.placeholder).toBe('e.g. yards, pieces');
    const categories = [...(field('Category') as unknown as HTMLSelectElement).options];
    expect(categories.map((o) => o.textContent).slice(0, 3)).toEqual([
      'Fabric',
      'Ready-wear',
      'Caps',
    ]);
    type('Name', ' Ankara wax ');
    fireEvent.change(field('Category'), { target: { value: 'materials' } });
    type('Unit', 'yards');
    type('Quantity', '30.75');
    type('Buying Price', '1200');
    type('Selling Price', '1850.5');
    save();
    await waitFor(() => expect(toasts()).toContain('Item added.'));
    await screen.findByText('Ankara wax');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([
      [
        'POST',
        '/fashion/inventory',
        {
          name: 'Ankara wax',
          category: 'materials',
          unit: 'yards',
          quantity: 30.75,
          buyingPrice: 1200,
          sellingPrice: 1850.5,
        },
      ],
    ]);

    fireEvent.click(within(rowOf('Fila cap')).getByText('Edit'));
    expect(within(dialog()).getByText('Edit Item')).toBeTruthy();
    expect(field('Quantity').value).toBe('6');
    type('Quantity', '4');
    save();
    await waitFor(() => expect(toasts()).toContain('Item updated.'));
    await waitFor(() => expect(cells('Fila cap')[2]!.textContent).toBe('4 pieces'));
    expect(writes()[1]).toMatchObject({
      method: 'PATCH',
      path: '/fashion/inventory/f2',
      body: {
        name: 'Fila cap',
        category: 'caps',
        unit: 'pieces',
        quantity: 4,
        buyingPrice: 1200,
        sellingPrice: 2000,
      },
    });
  });

  it("a refused save keeps the dialog open with the service's message", async () => {
    await openPage();
    fireEvent.click(within(rowOf('Agbada')).getByText('Edit'));
    refuse = { status: 400, body: { message: 'Unit must be at most 20 characters.' } };
    save();
    await waitFor(() =>
      expect(within(dialog()).getByRole('alert').textContent).toBe(
        'Unit must be at most 20 characters.',
      ),
    );
    expect(field('Name').value).toBe('Agbada');
    expect(toasts()).toEqual([]);
  });

  it("offline, a new item is queued: the dialog closes with only the queue's toast", async () => {
    await openPage();
    goOffline();
    fireEvent.click(screen.getByText('Add Item'));
    type('Name', 'Leather sandals');
    fireEvent.change(field('Category'), { target: { value: 'shoes' } });
    type('Unit', 'pairs');
    type('Quantity', '3');
    save();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    // The list is read again, and falls back to its snapshot.
    await screen.findByText(STOCK_OFFLINE_TEXT);
    expect(toasts()).toEqual(['No connection — change saved and will sync automatically.']);
    expect(mutationQueue.getAll('fashion')).toMatchObject([
      {
        operation: 'create_item',
        method: 'POST',
        path: '/fashion/inventory',
        payload: { name: 'Leather sandals', category: 'shoes' },
      },
    ]);
  });

  it('without manage_inventory there is no Add Item and no Edit', async () => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { view_inventory: true } },
    });
    await openPage();
    expect(screen.queryByText('Add Item')).toBeNull();
    expect(screen.queryByText('Edit')).toBeNull();
    expect(cells('Agbada')).toHaveLength(5);
  });
});
