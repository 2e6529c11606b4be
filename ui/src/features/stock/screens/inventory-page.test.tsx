import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { resetOutbox } from '@/offline/outbox/outbox';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  unreachableBaseURL,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import InventoryPage from './inventory-page';

// A small stateful stand-in for the inventory routes, enough for the page's
// own requests; the real routes have their own tests in the service.
let items: InventoryItem[] = [];
let nextId = 1;
let failNext: StubAnswer | null = null;

function handle(req: RecordedRequest): StubAnswer {
  if (failNext) {
    const answer = failNext;
    failNext = null;
    return answer;
  }
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/branches')
    return { status: 200, body: { data: [{ _id: 'b1', branchName: 'Ikeja' }] } };
  if (path === '/categories/business')
    return { status: 200, body: [{ _id: 'c1', name: 'Drinks' }] };
  if (path === '/inventory' && req.method === 'GET') {
    const search = params.get('search') ?? '';
    const data = items.filter(
      (i) => !search || i.name!.toLowerCase().includes(search.toLowerCase()),
    );
    return {
      status: 200,
      body: { data, meta: { total: data.length, page: 1, lastPage: 1, limit: 20 } },
    };
  }
  if (path === '/inventory' && req.method === 'POST') {
    const body = req.body as InventoryItem;
    const item: InventoryItem = { ...body, _id: `i${nextId++}` };
    if (body.barcodeSource === 'MERCAVOLT_GENERATED' && !body.barcode)
      item.barcode = '2000000000015';
    items.push(item);
    return { status: 201, body: { data: item } };
  }
  const m = /^\/inventory\/([^/]+)(\/.*)?$/.exec(path!);
  if (m) {
    const item = items.find((i) => i._id === m[1]);
    if (!item) return { status: 404, body: { message: 'Item not found' } };
    if (!m[2] && req.method === 'PATCH') {
      Object.assign(item, req.body);
      return { status: 200, body: { data: item } };
    }
    if (!m[2] && req.method === 'DELETE') {
      items = items.filter((i) => i !== item);
      return { status: 200, body: { message: 'deleted' } };
    }
    if (m[2] === '/adjust-stock') return { status: 201, body: {} };
  }
  return { status: 404, body: { message: 'no route' } };
}

let service: StubService;
let offlineURL: string;
beforeAll(async () => {
  service = await startStubService(handle);
  offlineURL = await unreachableBaseURL();
});
afterAll(() => service.close());

beforeEach(async () => {
  localStorage.clear();
  items = [
    {
      _id: 'i100',
      name: 'Peak Milk 400g',
      category: 'c1',
      branchId: { _id: 'b1', branchName: 'Ikeja' },
      barcode: '5012345678900',
      totalQuantity: 30,
      quantityInCarton: 2,
      itemsPerCarton: 12,
      buyingPricePerCarton: 9000,
      sellingPricePerCarton: 12000,
      quantityInPiece: 6,
      buyingPricePerPiece: 750,
      sellingPricePerPiece: 1000,
    },
    { _id: 'i101', name: 'Sugar cube', category: 'gone', branchId: 'b1', totalQuantity: 4 },
  ];
  nextId = 1;
  failNext = null;
  service.requests.length = 0;
  pointApiClientAt(service.baseURL);
  signIn();
  await resetOutbox();
  useToastStore.setState({ toasts: [] });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const toasts = () => useToastStore.getState().toasts.map((t) => t.message);
const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const field = (dialog: HTMLElement, name: string) =>
  dialog.querySelector(`[name="${name}"]`) as HTMLInputElement;
const type = (el: Element, value: string) => fireEvent.change(el, { target: { value } });

async function openPage(props: Parameters<typeof InventoryPage>[0] = {}) {
  render(<InventoryPage {...props} />);
  await screen.findByText('Peak Milk 400g');
}

describe('Inventory page', () => {
  it('shows each item with its packages, labels and stock badge', async () => {
    await openPage();
    const milk = rowOf('Peak Milk 400g');
    expect(within(milk).getByText('Drinks • 5012345678900')).toBeTruthy();
    expect(within(milk).getByText('In Stock')).toBeTruthy();
    expect(milk.textContent).toContain('2 Ctn(12 p/c)');
    expect(milk.textContent).toContain('B: ₦9,000 | S: ₦12,000');
    expect(within(milk).getByText('Ikeja')).toBeTruthy();
    expect(within(milk).queryByText('Generate barcode')).toBeNull();
    const sugar = rowOf('Sugar cube');
    // An unknown category id is shown as it stands; a bare branch id is named from the list.
    expect(within(sugar).getByText('gone')).toBeTruthy();
    expect(within(sugar).getByText('Low Stock')).toBeTruthy();
    expect(within(sugar).getByText('Generate barcode')).toBeTruthy();
    await waitFor(() => expect(within(sugar).getByText('Ikeja')).toBeTruthy());
    expect(screen.getByText('Showing 1–2 of 2 items')).toBeTruthy();
  });

  it('adds an item with cartons and pieces, then offers the generated code for printing', async () => {
    const ribbon = vi.fn();
    await openPage({ setRibbonAction: ribbon });
    // The ribbon's Add Item does what "+ Add Item" does.
    expect(ribbon).toHaveBeenCalledWith('add_item', expect.any(Function));
    act(() => ribbon.mock.calls[0]![1]());
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Add New Item')).toBeTruthy();

    type(field(dialog, 'name'), 'Malt 33cl');
    type(field(dialog, 'branchId'), 'b1');
    type(field(dialog, 'category'), 'c1');
    fireEvent.click(within(dialog).getByText('Generate Mercavolt Barcode'));
    fireEvent.click(within(dialog).getByLabelText('Has Cartons'));
    type(field(dialog, 'itemsPerCarton'), '12');
    type(field(dialog, 'quantityInCarton'), '2');
    type(field(dialog, 'sellingPricePerCarton'), '1000');
    expect(field(dialog, 'sellingPricePerPiece').value).toBe('83.33');
    type(field(dialog, 'buyingPricePerPiece'), '60');
    type(field(dialog, 'quantityInPiece'), '5');
    expect(within(dialog).getByText('29 Pieces')).toBeTruthy();

    fireEvent.submit(dialog.querySelector('form')!);
    const generated = await screen.findByTestId('generated-barcode');
    expect(generated.textContent).toBe('2000000000015');
    expect(toasts()).toContain('Item created.');

    const post = service.requests.find((r) => r.method === 'POST')!;
    expect(post.headers['idempotency-key']).toMatch(/^[0-9a-f-]{36}$/);
    expect(post.body).toMatchObject({
      name: 'Malt 33cl',
      totalQuantity: 29,
      quantityInCarton: 2,
      piecesPerCarton: 12,
      sellingPricePerCarton: 1000,
      sellingPricePerPiece: 83.33,
      buyingPricePerPiece: 60,
      barcode: null,
      barcodeSource: 'MERCAVOLT_GENERATED',
    });
    await screen.findByText('Malt 33cl');
  });

  it('the item form shows the stored batch and expiry date and sends changes to them', async () => {
    items[1] = { ...items[1]!, batchNumber: 'LOT-88', expiryDate: '2027-02-14' };
    await openPage();
    fireEvent.click(within(rowOf('Sugar cube')).getByText('Edit'));
    let dialog = screen.getByRole('dialog');
    expect(field(dialog, 'batchNumber').value).toBe('LOT-88');
    expect(field(dialog, 'expiryDate').type).toBe('date');
    expect(field(dialog, 'expiryDate').value).toBe('2027-02-14');
    type(field(dialog, 'batchNumber'), '');
    type(field(dialog, 'expiryDate'), '2027-03-01');
    type(field(dialog, 'buyingPricePerPiece'), '10');
    type(field(dialog, 'sellingPricePerPiece'), '15');
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() => expect(toasts()).toContain('Item updated.'));
    const patch = service.requests.find((r) => r.method === 'PATCH')!;
    expect(patch.body).toMatchObject({ batchNumber: null, expiryDate: '2027-03-01' });

    fireEvent.click(screen.getByText('+ Add Item'));
    dialog = screen.getByRole('dialog');
    expect([field(dialog, 'batchNumber').value, field(dialog, 'expiryDate').value]).toEqual([
      '',
      '',
    ]);
    type(field(dialog, 'name'), 'Yoghurt 1L');
    type(field(dialog, 'branchId'), 'b1');
    type(field(dialog, 'category'), 'c1');
    type(field(dialog, 'batchNumber'), 'B-2027-01');
    type(field(dialog, 'expiryDate'), '2027-01-05');
    type(field(dialog, 'buyingPricePerPiece'), '900');
    type(field(dialog, 'sellingPricePerPiece'), '1200');
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() => expect(toasts()).toContain('Item created.'));
    const post = service.requests.find((r) => r.method === 'POST')!;
    expect(post.body).toMatchObject({
      name: 'Yoghurt 1L',
      batchNumber: 'B-2027-01',
      expiryDate: '2027-01-05',
    });
  });

  it('keeps the form open with the service message when saving is refused', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Peak Milk 400g')).getByText('Edit'));
    const dialog = screen.getByRole('dialog');
    expect(field(dialog, 'name').value).toBe('Peak Milk 400g');
    failNext = { status: 409, body: { message: 'Barcode 5012345678900 is already used by Milo' } };
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() =>
      expect(toasts()).toContain('Barcode 5012345678900 is already used by Milo'),
    );
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(within(dialog).getByText('Save Item')).toBeTruthy();
  });

  it('edits and adjusts without a connection: rows show Pending Sync until the queue replays', async () => {
    await openPage();
    pointApiClientAt(offlineURL);

    fireEvent.click(within(rowOf('Peak Milk 400g')).getByText('Edit'));
    let dialog = screen.getByRole('dialog');
    type(field(dialog, 'name'), 'Peak Milk 380g');
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    const row = await screen.findByText('Peak Milk 380g');
    fireEvent.click(within(row.closest('tr')!).getByText('Adjust Stock'));
    dialog = screen.getByRole('dialog');
    fireEvent.click(within(dialog).getByText('Decrease'));
    type(field(dialog, 'quantity'), '40');
    expect(within(dialog).getByText('New stock will be: 0 pcs')).toBeTruthy();
    fireEvent.click(within(dialog).getByText('Increase'));
    type(field(dialog, 'quantity'), '10');
    expect(within(dialog).getByText('New stock will be: 40 pcs')).toBeTruthy();
    fireEvent.submit(dialog.querySelector('form')!);
    expect(toasts()).toContain('Please provide a reason.');
    fireEvent.click(within(dialog).getByText('New stock received'));
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    const pendingRow = (await screen.findByText('Peak Milk 380g')).closest('tr')!;
    expect(pendingRow.className).toBe('inv-row-pending');
    expect(within(pendingRow).getByText('Pending Sync')).toBeTruthy();
    expect(within(pendingRow).getByText('40')).toBeTruthy();
    expect(screen.getByText(/Offline — showing last-loaded data/)).toBeTruthy();
    expect(toasts()).not.toContain('Item updated.');
    // Each kept change says so once, and nothing says it failed.
    expect(
      toasts().filter((t) => t === 'No connection — change saved and will sync automatically.'),
    ).toHaveLength(2);
    expect(toasts().filter((t) => /Network error|Failed to/.test(t))).toEqual([]);
    expect(mutationQueue.getAll().map((m) => m.operation)).toEqual(['update', 'adjustStock']);

    pointApiClientAt(service.baseURL);
    await act(() => mutationQueue.processQueue());
    await waitFor(() => expect(rowOf('Peak Milk 380g').className).toBe(''));
    const adjust = service.requests.find((r) => r.path.endsWith('/adjust-stock'))!;
    expect(adjust.body).toEqual({
      adjustmentType: 'increase',
      quantity: 10,
      reason: 'New stock received',
    });
  });

  it('offers actions by right', async () => {
    const cases: Array<[Record<string, boolean>, string[]]> = [
      [{ view_inventory: true }, ['View']],
      [{ manage_inventory: true }, ['View', 'Adjust Stock']],
      [{ create_update_inventory: true }, ['View', 'Adjust Stock', 'Edit', 'Delete']],
    ];
    for (const [customPermissions, actions] of cases) {
      useAuthStore.setState({ user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions } });
      const ribbon = vi.fn();
      await openPage({ setRibbonAction: ribbon });
      const shown = within(rowOf('Peak Milk 400g'))
        .getAllByRole('button')
        .map((b) => b.textContent);
      expect(shown).toEqual(actions);
      const canAdd = actions.includes('Edit');
      expect(screen.queryByText('+ Add Item') !== null).toBe(canAdd);
      expect(ribbon).toHaveBeenLastCalledWith('add_item', canAdd ? expect.any(Function) : null);
      cleanup();
    }
  });

  it('asks before deleting and stays open when the delete is refused', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Sugar cube')).getByText('Delete'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Delete "Sugar cube"? This cannot be undone.')).toBeTruthy();
    failNext = { status: 500, body: {} };
    fireEvent.click(within(dialog).getByText('Delete'));
    await waitFor(() => expect(toasts()).toContain('Failed to delete item.'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.click(within(dialog).getByText('Delete'));
    await waitFor(() => expect(screen.queryByText('Sugar cube')).toBeNull());
    expect(toasts()).toContain('Item deleted.');
  });
});
