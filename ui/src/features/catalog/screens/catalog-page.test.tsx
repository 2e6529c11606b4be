import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { entriesOf } from '@/offline/outbox/outbox';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { CatalogItem } from '../lib/catalog-rules';
import CatalogPage, { EMPTY_CATALOG_TEXT } from './catalog-page';

// A small stand-in for /catalog; the real routes are tested in the service.
let items: CatalogItem[] = [];
let refuse: StubAnswer | null = null;
let listFails = false;
let nextId = 1;

function handle(req: RecordedRequest): StubAnswer {
  const [path] = req.path.split('?');
  if (path === '/catalog' && req.method === 'GET') {
    return listFails ? { status: 500, body: {} } : { status: 200, body: { data: items } };
  }
  if (refuse) return refuse;
  if (path === '/catalog' && req.method === 'POST') {
    items.push({ ...(req.body as CatalogItem), _id: `n${nextId++}` });
    return { status: 201, body: {} };
  }
  const m = /^\/catalog\/([^/]+)$/.exec(path!);
  const row = m && items.find((i) => i._id === m[1]);
  if (!row) return { status: 404, body: { message: 'Catalog item not found.' } };
  if (req.method === 'PATCH') {
    Object.assign(row, req.body);
    return { status: 200, body: {} };
  }
  if (req.method === 'DELETE') {
    items = items.filter((i) => i !== row);
    return { status: 200, body: {} };
  }
  return { status: 404, body: { message: 'no route' } };
}

const { service, goOffline, toasts } = setUpPageHarness(handle, () => {
  items = [
    {
      _id: 'a',
      name: 'Agbada sewing',
      description: 'Full set',
      price: 45000,
      type: 'service',
      unit: 'set',
      currency: 'NGN',
    },
    { _id: 'b', name: 'Lace fabric', price: 1234.5, type: 'product', currency: 'USD' },
  ];
  refuse = null;
  listFails = false;
  nextId = 1;
});

const writes = () => service().requests.filter((r) => r.method !== 'GET');
const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const cells = (row: HTMLElement) =>
  [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const dialog = () => screen.getByRole('dialog');
const type = (label: string, value: string) =>
  fireEvent.change(within(dialog()).getByLabelText(label), { target: { value } });
const submit = () => fireEvent.submit(dialog().querySelector('form')!);

async function openPage() {
  render(<CatalogPage />);
  await screen.findByText('Agbada sewing');
}

async function addItem(fields: Record<string, string>) {
  fireEvent.click(screen.getByText('+ Add Item'));
  for (const [label, value] of Object.entries(fields)) type(label, value);
  submit();
}

describe('Catalog page', () => {
  it('shows each item with its type badge, unit and price in its currency', async () => {
    await openPage();
    expect(cells(rowOf('Agbada sewing'))).toEqual([
      'Agbada sewingFull set',
      'Service',
      'set',
      '₦45,000',
      'EditDelete',
    ]);
    expect(cells(rowOf('Lace fabric'))).toEqual([
      'Lace fabric',
      'Product',
      '—',
      'USD 1,234.5',
      'EditDelete',
    ]);
    expect(within(rowOf('Agbada sewing')).getByText('Service').className).toBe('badge badge-info');
    expect(within(rowOf('Lace fabric')).getByText('Product').className).toBe('badge badge-success');
  });

  it('pages 45 filtered items 20 at a time, and a new filter goes back to page 1', async () => {
    items = [
      ...Array.from({ length: 45 }, (_, i) => ({
        _id: `s${i}`,
        name: `Tailoring ${String(i).padStart(2, '0')}`,
        type: 'service',
        price: 1000,
      })),
      { _id: 'p', name: 'Tailoring chalk', type: 'product', price: 200 },
    ];
    render(<CatalogPage />);
    await screen.findByText('Tailoring 00');
    fireEvent.change(screen.getByLabelText('Type'), { target: { value: 'service' } });
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    await screen.findByText('Tailoring 44');
    expect(screen.getAllByRole('row')).toHaveLength(1 + 5);
    expect(screen.getByText('Showing 41–45 of 45 items')).toBeTruthy();
    expect(screen.queryByRole('button', { name: '4' })).toBeNull();

    fireEvent.change(screen.getByLabelText('Search catalog'), { target: { value: 'CHALK' } });
    expect(await screen.findByText(EMPTY_CATALOG_TEXT)).toBeTruthy();
    expect(screen.getByText('Showing 0–0 of 0 items')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Type'), { target: { value: '' } });
    expect(await screen.findByText('Tailoring chalk')).toBeTruthy();
    expect(screen.getByText('Showing 1–1 of 1 items')).toBeTruthy();
  });

  it.each([
    ['abc', 0],
    ['', 0],
  ])('a price typed as %j is sent as %d', async (price, sent) => {
    await openPage();
    fireEvent.click(screen.getByText('+ Add Item'));
    type('Name', 'Buttons');
    type('Price', price);
    submit();
    await screen.findByText('Buttons');
    expect((writes()[0]!.body as CatalogItem).price).toBe(sent);
  });

  it('adds a service priced in dollars, the currency turned to capitals as typed', async () => {
    await openPage();
    fireEvent.click(screen.getByText('+ Add Item'));
    expect(within(dialog()).getByText('Add Catalog Item')).toBeTruthy();
    type('Name', 'Bridal fitting');
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Service' }));
    type('Price', '2500.75');
    type('Unit (e.g. piece, hour)', 'hour');
    type('Currency', 'usd');
    expect((within(dialog()).getByLabelText('Currency') as HTMLInputElement).value).toBe('USD');
    expect(
      within(dialog()).getByRole('button', { name: 'Service' }).getAttribute('aria-pressed'),
    ).toBe('true');
    submit();
    await screen.findByText('Bridal fitting');
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([
      [
        'POST',
        '/catalog',
        {
          name: 'Bridal fitting',
          description: '',
          price: 2500.75,
          type: 'service',
          unit: 'hour',
          currency: 'USD',
        },
      ],
    ]);
    expect(cells(rowOf('Bridal fitting')).slice(0, 4)).toEqual([
      'Bridal fitting',
      'Service',
      'hour',
      'USD 2,500.75',
    ]);
    expect(toasts()).toContain('Catalog item created.');
  });

  it('edits an item from its record and saves by PATCH', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Lace fabric')).getByText('Edit'));
    expect(within(dialog()).getByText('Edit Catalog Item')).toBeTruthy();
    const value = (label: string) =>
      (within(dialog()).getByLabelText(label) as HTMLInputElement).value;
    expect([
      value('Name'),
      value('Description (optional)'),
      value('Price'),
      value('Currency'),
    ]).toEqual(['Lace fabric', '', '1234.5', 'USD']);
    type('Price', '1300');
    submit();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(writes()[0]).toMatchObject({
      method: 'PATCH',
      path: '/catalog/b',
      body: { name: 'Lace fabric', price: 1300, type: 'product', unit: '', currency: 'USD' },
    });
    expect(toasts()).toContain('Catalog item updated.');
    await screen.findByText('USD 1,300');
  });

  it('deletes after confirmation', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Lace fabric')).getByText('Delete'));
    expect(within(dialog()).getByText('Delete catalog item')).toBeTruthy();
    expect(within(dialog()).getByText('Delete "Lace fabric"? This cannot be undone.')).toBeTruthy();
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.queryByText('Lace fabric')).toBeNull());
    expect(toasts()).toContain('Catalog item deleted.');
  });

  it.each<[string, StubAnswer, string]>([
    [
      'the service message',
      { status: 400, body: { message: 'price must be positive' } },
      'price must be positive',
    ],
    ['the fixed text', { status: 500, body: {} }, 'Failed to save catalog item.'],
  ])('a refused save shows %s and keeps the dialog', async (_, answer, text) => {
    await openPage();
    refuse = answer;
    await addItem({ Name: 'Zips', Price: '50' });
    await waitFor(() => expect(toasts()).toContain(text));
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(screen.queryByText('Zips')).toBeNull();
  });

  it.each<[string, StubAnswer, string]>([
    ['the service message', { status: 403, body: { message: 'Not allowed.' } }, 'Not allowed.'],
    ['the fixed text', { status: 500, body: {} }, 'Failed to delete catalog item.'],
  ])('a refused delete shows %s and keeps the confirmation open', async (_, answer, text) => {
    await openPage();
    refuse = answer;
    fireEvent.click(within(rowOf('Lace fabric')).getByText('Delete'));
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toasts()).toContain(text));
    expect(within(dialog()).getByText('Delete catalog item')).toBeTruthy();
  });

  it('offline, a save fails with the notice and the page text, and nothing is queued', async () => {
    await openPage();
    goOffline();
    await addItem({ Name: 'Thread', Price: '300' });
    await waitFor(() => expect(toasts()).toContain('Failed to save catalog item.'));
    expect(toasts()).toContain('Network error — check your connection and try again.');
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(entriesOf()).toEqual([]);
    expect(writes()).toEqual([]);
  });

  it('says when the list fails', async () => {
    listFails = true;
    render(<CatalogPage />);
    await waitFor(() => expect(toasts()).toEqual(['Failed to load catalog.']));
    expect(screen.getByText(EMPTY_CATALOG_TEXT)).toBeTruthy();
  });

  it('shows the list alone to a member who may only view the catalogue', async () => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { view_catalog: true } },
    });
    await openPage();
    expect(screen.queryByText('+ Add Item')).toBeNull();
    expect(screen.queryByText('Actions')).toBeNull();
    expect(cells(rowOf('Lace fabric'))).toHaveLength(4);
  });
});
