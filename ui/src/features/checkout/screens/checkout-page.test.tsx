import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { formatNaira } from '@/core/format';
import { useToastStore } from '@/core/notify/toast-store';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { useAuthStore } from '@/core/session/auth-store';
import type { User } from '@/core/session/user';
import { resetOutbox, useOutboxStore } from '@/offline/outbox/outbox';
import { queuedSales } from '@/offline/queues/offline-sales-queue';
import {
  pointApiClientAt,
  startStubService,
  unreachableBaseURL,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import { POS_DRAFTS_KEY, usePosDraftsStore } from '../pos-drafts-store';
import CheckoutPage from './checkout-page';

// A stand-in for the routes the checkout calls; the service's own routes are
// tested on the service side.
const indomie: InventoryItem = {
  _id: 'i1',
  name: 'Indomie Chicken',
  barcode: '6154000000011',
  quantityInCarton: 4,
  sellingPricePerCarton: 8000,
  buyingPricePerCarton: 7000,
  quantityInPiece: 10,
  sellingPricePerPiece: 200,
};
const milo: InventoryItem = { _id: 'i2', name: 'Milo 500g', sellingPricePerPiece: 2500 };
const bare: InventoryItem = { _id: 'i3', name: 'Unpriced soap' };

let saleAnswer: StubAnswer = { status: 201, body: {} };
let customers: Record<string, unknown>[] = [];

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/branches')
    return {
      status: 200,
      body: {
        data: [
          { _id: 'b1', branchName: 'Ikeja' },
          { _id: 'b2', branchName: 'Yaba' },
        ],
      },
    };
  if (path === '/categories/business') return { status: 200, body: [{ _id: 'c1', name: 'Food' }] };
  if (path === '/inventory') {
    const search = (params.get('search') ?? '').toLowerCase();
    const data = [indomie, milo, bare].filter((i) => i.name!.toLowerCase().includes(search));
    return { status: 200, body: { data, meta: { total: data.length, page: 1, lastPage: 1 } } };
  }
  const code = /^\/inventory\/lookup\/barcode\/(.+)$/.exec(path!)?.[1];
  if (code !== undefined) {
    const found = [indomie, milo, bare].find((i) => i.barcode === decodeURIComponent(code));
    if (decodeURIComponent(code) === 'MILO') return { status: 200, body: milo };
    if (decodeURIComponent(code) === 'SOAP') return { status: 200, body: bare };
    if (decodeURIComponent(code) === 'BOOM') return { status: 500, body: {} };
    return found ? { status: 200, body: found } : { status: 404, body: { message: 'Not found' } };
  }
  if (path === '/customers' && req.method === 'GET') {
    const search = (params.get('search') ?? '').toLowerCase();
    return {
      status: 200,
      body: { data: customers.filter((c) => String(c.name).toLowerCase().includes(search)) },
    };
  }
  if (path === '/customers' && req.method === 'POST') {
    const created = { ...(req.body as object), _id: 'c-new', status: 'ACTIVE' };
    customers.push(created);
    return { status: 201, body: { data: created } };
  }
  if (path === '/sales' && req.method === 'POST') return saleAnswer;
  return { status: 404, body: { message: 'no route' } };
}

let service: StubService;
let offlineURL: string;
beforeAll(async () => {
  service = await startStubService(handle);
  offlineURL = await unreachableBaseURL();
});
afterAll(() => service.close());

const owner: User = { _id: 'u1', role: 'BUSINESS_OWNER', name: 'Ada', branchId: 'b1' };

function signInAs(user: User) {
  useAuthStore.setState({
    isAuthenticated: true,
    isAuthReady: true,
    accessToken: 'access-1',
    refreshToken: null,
    user,
    businessProfile: { data: { name: 'Ada Stores' } },
  });
}

beforeEach(async () => {
  localStorage.clear();
  await resetOutbox();
  customers = [{ _id: 'c1', name: 'Ngozi Okafor', phone: '08030000001' }];
  saleAnswer = {
    status: 201,
    body: { data: { _id: '65f0c2a1b3d4e5f6a7b8c9d0', invoiceNo: 'INV-0007', totalAmount: 0 } },
  };
  service.requests.length = 0;
  pointApiClientAt(service.baseURL);
  signInAs(owner);
  usePosDraftsStore.setState({ drafts: [] });
  useToastStore.setState({ toasts: [] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const toasts = () => useToastStore.getState().toasts.map((t) => t.message);
const type = (el: Element, value: string) => fireEvent.change(el, { target: { value } });
const cart = () => document.querySelector('.pos-cart') as HTMLElement;
const lineOf = (key: string) => document.querySelector(`[data-line="${key}"]`) as HTMLElement;
const sales = () => service.requests.filter((r) => r.path === '/sales' && r.method === 'POST');

async function openPage() {
  render(<CheckoutPage />);
  await screen.findByText('Indomie Chicken');
}

function card(name: string): HTMLElement {
  const grid = document.querySelector('.pos-products') as HTMLElement;
  return within(grid).getByText(name).closest('.pos-product-card') as HTMLElement;
}

function addOption(item: string, label: string) {
  fireEvent.click(within(card(item)).getByText(new RegExp(`^${label}:`)));
}

function openDetails() {
  fireEvent.click(screen.getByText(/Subtotal/));
}

describe('product grid', () => {
  it('asks for the branch stock with a limit of 60 and offers each sellable option', async () => {
    await openPage();
    const listed = service.requests.find((r) => r.path.startsWith('/inventory?'))!;
    expect(listed.path).toBe('/inventory?branchId=b1&limit=60');
    const indomieCard = card('Indomie Chicken');
    expect(
      within(indomieCard)
        .getByText(`Carton: ${formatNaira(8000)}`)
        .closest('button')!.title,
    ).toBe('4 available');
    expect(within(indomieCard).getByText(`(Cost: ${formatNaira(7000)})`)).toBeTruthy();
    // Pieces carry no stock tooltip.
    expect(
      within(indomieCard)
        .getByText(`Piece: ${formatNaira(200)}`)
        .closest('button')!.title,
    ).toBe('');
    expect(within(card('Unpriced soap')).getByText('No sellable price set')).toBeTruthy();
    // The owner of a business with two branches chooses the branch.
    expect(screen.getByTitle('Selling into branch')).toBeTruthy();
  });

  it('narrows the list 300 ms after typing, once for a burst of keystrokes', async () => {
    await openPage();
    const before = service.requests.filter((r) => r.path.startsWith('/inventory?')).length;
    const search = screen.getByPlaceholderText('Search products…');
    type(search, 'm');
    type(search, 'mi');
    type(search, 'mil');
    await waitFor(() => expect(screen.queryByText('Indomie Chicken')).toBeNull());
    const after = service.requests.filter((r) => r.path.startsWith('/inventory?'));
    expect(after.length).toBe(before + 1);
    expect(after.at(-1)!.path).toBe('/inventory?branchId=b1&search=mil&limit=60');
  });

  it('opened again without the service, shows, searches and scans the items it saw before', async () => {
    await openPage();
    cleanup();
    pointApiClientAt(offlineURL);
    render(<CheckoutPage />);
    await screen.findByText('Indomie Chicken');
    expect(screen.getByText('Milo 500g')).toBeTruthy();

    type(screen.getByPlaceholderText('Search products…'), 'MILO');
    await waitFor(() => expect(screen.queryByText('Indomie Chicken')).toBeNull());
    // The grid shows "Loading inventory…" between the two lists.
    expect(await screen.findByText('Milo 500g')).toBeTruthy();

    const field = screen.getByPlaceholderText('Scan or enter barcode…');
    type(field, '6154000000011');
    fireEvent.keyDown(field, { key: 'Enter' });
    await waitFor(() => expect(lineOf('i1-piece')).toBeTruthy());
    type(field, '0000');
    fireEvent.keyDown(field, { key: 'Enter' });
    await waitFor(() => expect(toasts()).toContain('Barcode lookup failed.'));
  });

  it('the items seen are kept per branch', async () => {
    await openPage();
    cleanup();
    pointApiClientAt(offlineURL);
    signInAs({ ...owner, branchId: 'b2' });
    render(<CheckoutPage />);
    await waitFor(() =>
      expect(screen.getByText('No items match the current filters.')).toBeTruthy(),
    );
    expect(screen.queryByText('Indomie Chicken')).toBeNull();
  });
});

describe('cart lines', () => {
  it('steps and typed quantities settle on quarters; the totals follow', async () => {
    await openPage();
    addOption('Indomie Chicken', 'Carton');
    addOption('Indomie Chicken', 'Carton');
    addOption('Indomie Chicken', 'Piece');
    expect(within(cart()).getByText('2 Line(s)')).toBeTruthy();
    const cartonQty = within(lineOf('i1-carton')).getByLabelText('Quantity') as HTMLInputElement;
    expect(cartonQty.value).toBe('2');
    fireEvent.click(within(lineOf('i1-carton')).getByTitle('Decrease by 0.25'));
    expect(cartonQty.value).toBe('1.75');
    type(cartonQty, '0.4');
    fireEvent.blur(cartonQty);
    expect(cartonQty.value).toBe('0.50');
    type(cartonQty, '0.3');
    fireEvent.keyDown(cartonQty, { key: 'Enter' });
    fireEvent.blur(cartonQty);
    expect(cartonQty.value).toBe('0.25');
    type(cartonQty, '');
    fireEvent.blur(cartonQty);
    expect(cartonQty.value).toBe('0.25');
    fireEvent.click(within(lineOf('i1-carton')).getByTitle('Decrease by 0.25'));
    expect(cartonQty.value).toBe('0.25');
    // 0.25 × 8,000 + 1 × 200
    expect(screen.getByTestId('total-to-pay').textContent).toBe(formatNaira(2200));
    fireEvent.click(within(lineOf('i1-piece')).getByTitle('Remove item'));
    expect(within(cart()).getByText('1 Line(s)')).toBeTruthy();
    expect(screen.getByTestId('total-to-pay').textContent).toBe(formatNaira(2000));
  });

  it('hides both discount fields from a user without the discount permissions', async () => {
    signInAs({
      _id: 'u2',
      role: 'SHOP_ATTENDANT',
      branchId: 'b1',
      customPermissions: { create_sales: true },
    });
    await openPage();
    addOption('Milo 500g', 'Piece');
    expect(within(lineOf('i2-piece')).queryByLabelText('Item Discount')).toBeNull();
    openDetails();
    expect(screen.queryByLabelText('Global Discount')).toBeNull();
    // One branch choice is not a choice: the attendant sees the branch named.
    expect(screen.queryByTitle('Selling into branch')).toBeNull();
    expect(screen.getByText('Branch: Ikeja')).toBeTruthy();
  });
});

describe('checkout', () => {
  it('sells 1.25 cartons and 3 pieces with a line discount by split payment, then shows the receipt', async () => {
    saleAnswer = {
      status: 201,
      body: {
        data: {
          _id: '65f0c2a1b3d4e5f6a7b8c9d0',
          invoiceNo: 'INV-0042',
          totalAmount: 10500,
          paymentMethod: 'bank',
          isSplitPayment: true,
          splitPayment: { cash: 6000, bank: 4500 },
          customerName: 'Walk-in Customer',
          items: [
            {
              itemId: 'i1',
              name: 'Indomie Chicken',
              quantity: 1.25,
              packageType: 'carton',
              sellingPrice: 8000,
              discount: 0,
            },
            {
              itemId: 'i1',
              name: 'Indomie Chicken',
              quantity: 3,
              packageType: 'piece',
              sellingPrice: 200,
              discount: 100,
            },
          ],
        },
      },
    };
    await openPage();
    addOption('Indomie Chicken', 'Carton');
    fireEvent.click(within(lineOf('i1-carton')).getByTitle('Increase by 0.25'));
    addOption('Indomie Chicken', 'Piece');
    addOption('Indomie Chicken', 'Piece');
    addOption('Indomie Chicken', 'Piece');
    type(within(lineOf('i1-piece')).getByLabelText('Item Discount'), '100');
    // 1.25 × 8,000 + 3 × 200 − 100
    expect(screen.getByTestId('total-to-pay').textContent).toBe(formatNaira(10500));

    fireEvent.click(screen.getByText('SPLIT'));
    type(screen.getByLabelText('Cash'), '6000');
    type(screen.getByLabelText('Bank'), '4400');
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    expect(toasts()).toContain(
      `Split amounts (${formatNaira(10400)}) must add up to the total (${formatNaira(10500)}).`,
    );
    expect(sales()).toHaveLength(0);

    type(screen.getByLabelText('Bank'), '4500');
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    await screen.findByText('INV-0042');
    const [sent] = sales();
    expect(sent!.headers['idempotency-key']).toMatch(/[0-9a-f-]{36}/);
    expect(sent!.body).toEqual({
      items: [
        { itemId: 'i1', quantity: 1.25, packageType: 'carton', sellingPrice: 8000, discount: 0 },
        { itemId: 'i1', quantity: 3, packageType: 'piece', sellingPrice: 200, discount: 100 },
      ],
      paymentMethod: 'bank',
      isSplitPayment: true,
      splitPayment: { cash: 6000, bank: 4500 },
      branchId: 'b1',
      customerName: 'Walk-in Customer',
      customerPhone: '',
      customerEmail: '',
      globalDiscount: 0,
      customerType: 'NORMAL',
      saveAsCustomer: false,
      soldAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
    });
    await waitFor(() => expect(toasts()).toContain('Sale completed.'));
    const receipt = document.getElementById('printable-receipt')!;
    expect(receipt.textContent).toContain('Ada Stores');
    expect(receipt.textContent).toContain(formatNaira(10000));
    expect(receipt.textContent).toContain(`Cash: ${formatNaira(6000)}`);
    expect(receipt.textContent).toContain(`Bank: ${formatNaira(4500)}`);
    // The transaction was reset behind the receipt; the branch stays.
    expect(within(cart()).getByText('CART EMPTY')).toBeTruthy();
    expect(screen.getByText('CASH').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByText('Close'));
    expect(document.getElementById('printable-receipt')).toBeNull();
  });

  it('refuses a debt sale to a typed name without a phone, and sends it once the phone is there', async () => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    openDetails();
    type(screen.getByPlaceholderText('Customer Name'), 'Tunde Bello');
    fireEvent.click(screen.getByText('DEBT'));
    expect(
      screen.getByText(`Full amount (${formatNaira(2500)}) will be recorded as customer debt.`),
    ).toBeTruthy();
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    expect(toasts()).toContain(
      'A customer (name + phone, or an existing customer) is required for partial payments and debt sales.',
    );
    expect(sales()).toHaveLength(0);
    type(screen.getByPlaceholderText('Phone No'), '08091234567');
    fireEvent.click(screen.getByLabelText('Save as customer'));
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    await waitFor(() => expect(sales()).toHaveLength(1));
    expect(sales()[0]!.body).toMatchObject({
      paymentMethod: 'debt',
      customerName: 'Tunde Bello',
      customerPhone: '08091234567',
      saveAsCustomer: true,
    });
  });

  it('keeps the cart and shows the service message when the sale is refused', async () => {
    saleAnswer = { status: 403, body: { message: 'You may not give line discounts.' } };
    await openPage();
    addOption('Milo 500g', 'Piece');
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    await waitFor(() => expect(toasts()).toContain('You may not give line discounts.'));
    expect(lineOf('i2-piece')).toBeTruthy();
    expect(document.getElementById('printable-receipt')).toBeNull();
    expect(screen.getByText('CHECKOUT & PRINT')).toBeTruthy();
  });

  it('says PROCESSING… only for a slow sale, and refuses drafts until it is answered', async () => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    await waitFor(() => expect(document.getElementById('printable-receipt')).toBeTruthy());
    expect(screen.queryByText('PROCESSING…')).toBeNull();
    fireEvent.click(screen.getByText('Close'));

    saleAnswer = { ...(saleAnswer as object), delayMs: 600 } as typeof saleAnswer;
    addOption('Milo 500g', 'Piece');
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    fireEvent.click(screen.getByText('Drafts'));
    fireEvent.click(screen.getByText('Save as Draft'));
    expect(screen.queryByText('PROCESSING…')).toBeNull();
    expect(await screen.findByText('PROCESSING…')).toBeTruthy();
    fireEvent.click(screen.getByText('PROCESSING…'));
    await waitFor(() => expect(document.getElementById('printable-receipt')).toBeTruthy());
    expect(sales()).toHaveLength(2);
    expect(usePosDraftsStore.getState().drafts).toEqual([]);
    expect(screen.queryByText('Saved Drafts')).toBeNull();
  });

  it('offline, queues the sale and shows a pending receipt that charges the order discount', async () => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    addOption('Milo 500g', 'Piece');
    openDetails();
    type(screen.getByLabelText('Global Discount'), '500');
    pointApiClientAt(offlineURL);
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    await screen.findByText('⚠ PENDING SYNC — will upload once back online');
    const queued = queuedSales(useOutboxStore.getState().entries);
    expect(queued).toHaveLength(1);
    expect(queued[0]!.payload.globalDiscount).toBe(500);
    const receipt = document.getElementById('printable-receipt')!;
    expect(within(receipt).getByText(queued[0]!.tempId)).toBeTruthy();
    expect(receipt.querySelector('.receipt-total-bar')!.textContent).toBe(
      `TOTAL${formatNaira(4500)}`,
    );
    expect(receipt.textContent).toContain(formatNaira(-500));
    expect(toasts()).not.toContain('Sale completed.');
  });
});

describe('barcode field', () => {
  it.each([
    ['MILO', 'i2-piece', 'Added Milo 500g'],
    ['SOAP', null, 'Unpriced soap has no sellable price/stock configured.'],
    ['0000', null, 'No item found for barcode "0000".'],
    ['BOOM', null, 'Barcode lookup failed.'],
  ])('%s', async (code, addedLine, message) => {
    await openPage();
    const field = screen.getByPlaceholderText('Scan or enter barcode…') as HTMLInputElement;
    type(field, ` ${code} `);
    fireEvent.keyDown(field, { key: 'Enter' });
    await waitFor(() => expect(toasts()).toContain(message));
    expect(toasts().filter((t) => t !== message)).toEqual([]);
    expect(field.value).toBe('');
    expect(document.activeElement).toBe(field);
    expect(document.querySelectorAll('[data-line]').length).toBe(addedLine ? 1 : 0);
  });
});

describe('customers at the checkout', () => {
  it('finds a saved customer, and adds a new one from the picker', async () => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    openDetails();
    fireEvent.click(screen.getByText('Select Customer'));
    const search = screen.getByPlaceholderText('Search customer by name or phone…');
    fireEvent.focus(search);
    type(search, 'ngo');
    await screen.findByText('08030000001');
    const asked = service.requests.find((r) => r.path.startsWith('/customers?'))!;
    expect(asked.path).toBe('/customers?search=ngo&status=ACTIVE&limit=10');
    fireEvent.click(screen.getByText('Ngozi Okafor'));
    expect(screen.getByText('08030000001').closest('.customer-picker-card')).toBeTruthy();

    fireEvent.click(screen.getByLabelText('Clear customer'));
    const again = screen.getByPlaceholderText('Search customer by name or phone…');
    fireEvent.focus(again);
    type(again, 'zz');
    await screen.findByText('No customers found.');
    fireEvent.click(screen.getByText('Add New Customer'));
    const dialog = screen.getByRole('dialog');
    type(within(dialog).getByPlaceholderText('Client Name'), 'Kemi Ade');
    type(within(dialog).getByPlaceholderText('Phone Number'), '0812');
    fireEvent.click(within(dialog).getByText('Save Customer'));
    await waitFor(() => expect(toasts()).toContain('Customer added.'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText('Kemi Ade').closest('.customer-picker-card')).toBeTruthy();
    const created = service.requests.find((r) => r.path === '/customers' && r.method === 'POST')!;
    expect(created.body).toEqual({
      name: 'Kemi Ade',
      phone: '0812',
      email: '',
      address: '',
      city: '',
      state: '',
      notes: '',
    });

    fireEvent.click(screen.getByText('PARTIAL'));
    type(screen.getByLabelText('Amount received now'), '1000');
    expect(screen.getByText(`Balance owed: ${formatNaira(1500)}`)).toBeTruthy();
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    await waitFor(() => expect(sales()).toHaveLength(1));
    expect(sales()[0]!.body).toMatchObject({
      paymentMethod: 'partial',
      amountPaid: 1000,
      customerId: 'c-new',
      customerName: 'Kemi Ade',
      saveAsCustomer: false,
    });
  });
});

describe('drafts', () => {
  it('parks a cart, continues it, and checks a parked cart out with Save & Print', async () => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    openDetails();
    type(screen.getByPlaceholderText('Customer Name'), 'Tunde');
    fireEvent.click(screen.getByText('BANK'));
    fireEvent.click(screen.getByText('Save as Draft'));
    expect(toasts()).toContain('Saved as draft.');
    expect(within(cart()).getByText('CART EMPTY')).toBeTruthy();
    expect(screen.getByText('Drafts (1)')).toBeTruthy();
    const stored = JSON.parse(localStorage.getItem(POS_DRAFTS_KEY)!);
    expect(stored.state.drafts[0].label).toBe('Tunde — 1 item');

    fireEvent.click(screen.getByText('Drafts (1)'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Tunde — 1 item')).toBeTruthy();
    expect(within(dialog).getByText(formatNaira(2500))).toBeTruthy();
    fireEvent.click(within(dialog).getByText('Continue'));
    expect(toasts()).toContain('Draft loaded into cart.');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(lineOf('i2-piece')).toBeTruthy();
    expect((screen.getByPlaceholderText('Customer Name') as HTMLInputElement).value).toBe('Tunde');
    expect(screen.getByText('BANK').getAttribute('aria-pressed')).toBe('true');
    expect(usePosDraftsStore.getState().drafts).toEqual([]);

    fireEvent.click(screen.getByText('Save as Draft'));
    useToastStore.setState({ toasts: [] });
    fireEvent.click(screen.getByText('Drafts (1)'));
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Save & Print'));
    await screen.findByText('INV-0007');
    expect(sales()[0]!.body).toMatchObject({ paymentMethod: 'bank', customerName: 'Tunde' });
    expect(toasts()).not.toContain('Draft loaded into cart.');
    expect(usePosDraftsStore.getState().drafts).toEqual([]);
  });

  it('a Save & Print that fails leaves the loaded cart on screen and the draft gone', async () => {
    saleAnswer = { status: 400, body: { message: 'Branch is closed.' } };
    await openPage();
    addOption('Milo 500g', 'Piece');
    fireEvent.click(screen.getByText('Save as Draft'));
    fireEvent.click(screen.getByText('Drafts (1)'));
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Save & Print'));
    await waitFor(() => expect(toasts()).toContain('Branch is closed.'));
    expect(lineOf('i2-piece')).toBeTruthy();
    expect(usePosDraftsStore.getState().drafts).toEqual([]);
    fireEvent.click(screen.getByText('Drafts'));
    expect(
      screen.getByText(
        'No saved drafts. Use "Save as Draft" from the cart to park a sale for later.',
      ),
    ).toBeTruthy();
  });

  it('deletes a draft', async () => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    fireEvent.click(screen.getByText('Save as Draft'));
    fireEvent.click(screen.getByText('Drafts (1)'));
    act(() => {
      fireEvent.click(within(screen.getByRole('dialog')).getByText('Delete'));
    });
    expect(toasts()).toContain('Draft deleted.');
    expect(usePosDraftsStore.getState().drafts).toEqual([]);
  });
});

describe('at the counter, from the keyboard', () => {
  const barcode = () => screen.getByPlaceholderText('Scan or enter barcode…') as HTMLInputElement;
  const cashField = () => screen.getByLabelText('Cash received') as HTMLInputElement;
  const lines = () =>
    [...document.querySelectorAll('[data-line]')].map((l) => l.getAttribute('data-line'));

  async function scan(code: string) {
    type(barcode(), code);
    fireEvent.keyDown(barcode(), { key: 'Enter' });
  }

  it('has the barcode field focused when it opens', async () => {
    await openPage();
    expect(document.activeElement).toBe(barcode());
  });

  it.each([
    // number key after scanning an item sold by carton and by piece, lines after
    ['no key', null, ['i1-piece']],
    ['1 for a carton', '1', ['i1-carton']],
    ['2, the piece already added', '2', ['i1-piece']],
    ['3, beyond the packages offered', '3', null],
  ])('a scan adds one piece; then %s', async (_case, key, expected) => {
    await openPage();
    await scan('6154000000011');
    await waitFor(() => expect(lines()).toEqual(['i1-piece']));
    expect(screen.getByRole('status').textContent).toContain('1 Carton · 2 Piece');
    if (key) {
      type(barcode(), key);
      // A key out of range is looked up as a code like any other.
      if (expected === null) fireEvent.keyDown(barcode(), { key: 'Enter' });
    }
    if (expected === null) {
      await waitFor(() => expect(toasts()).toContain('No item found for barcode "3".'));
      expect(lines()).toEqual(['i1-piece']);
    } else {
      await waitFor(() => expect(lines()).toEqual(expected));
      if (key) await waitFor(() => expect(barcode().value).toBe(''));
    }
  });

  it('a scanner burst while a product button has the focus scans instead of pressing it', async () => {
    await openPage();
    const carton = within(card('Indomie Chicken'))
      .getByText(/^Carton:/)
      .closest('button')!;
    carton.focus();
    for (const key of 'MILO') fireEvent.keyDown(carton, { key });
    fireEvent.keyDown(carton, { key: 'Enter' });
    await waitFor(() => expect(lines()).toEqual(['i2-piece']));
    expect(document.activeElement).toBe(barcode());
  });

  it('a click on a product gives the focus back to the barcode field', async () => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    expect(document.activeElement).toBe(barcode());
  });

  it('Enter in the empty barcode field asks for the cash; round amounts step with the arrows; the change is on the receipt', async () => {
    const print = vi.spyOn(window, 'print').mockImplementation(() => undefined);
    await openPage();
    await scan('MILO');
    await waitFor(() => expect(lines()).toEqual(['i2-piece']));
    fireEvent.keyDown(barcode(), { key: 'Enter' });
    expect(document.activeElement).toBe(cashField());
    fireEvent.keyDown(cashField(), { key: 'ArrowUp' });
    fireEvent.keyDown(cashField(), { key: 'ArrowUp' });
    expect(cashField().value).toBe('3000');
    expect(screen.getByTestId('change-due').textContent).toBe(formatNaira(500));
    fireEvent.keyDown(cashField(), { key: 'Enter' });

    const receipt = await screen.findByRole('dialog', { name: 'Receipt' });
    expect(within(receipt).getByTestId('receipt-change-due').textContent).toBe(formatNaira(500));
    expect(within(receipt).getByTestId('receipt-change-banner').textContent).toContain(
      formatNaira(500),
    );
    expect(receipt.textContent).toContain(formatNaira(3000));
    // The till keeps the tendered cash to itself.
    expect(sales()).toHaveLength(1);
    expect(sales()[0]!.body).not.toHaveProperty('cashReceived');
    expect(sales()[0]!.body).toMatchObject({ paymentMethod: 'cash' });

    fireEvent.keyDown(receipt, { key: 'Enter' });
    expect(print).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(receipt, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: 'Receipt' })).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(barcode()));
  });

  it.each([
    // cash typed, refused with, sales sent
    ['2499.99', 'The cash received (₦2,499.99) is less than the total (₦2,500).', 0],
    ['', null, 1],
    ['2500', null, 1],
  ])('cash received "%s"', async (cash, refusal, sent) => {
    await openPage();
    addOption('Milo 500g', 'Piece');
    type(cashField(), cash);
    fireEvent.click(screen.getByText('CHECKOUT & PRINT'));
    if (refusal) {
      await waitFor(() => expect(toasts()).toContain(refusal));
      expect(lines()).toEqual(['i2-piece']);
    } else {
      await screen.findByRole('dialog', { name: 'Receipt' });
    }
    expect(sales()).toHaveLength(sent);
  });

  it('Enter in the empty barcode field with an empty cart does nothing', async () => {
    await openPage();
    fireEvent.keyDown(barcode(), { key: 'Enter' });
    expect(document.activeElement).toBe(barcode());
    expect(toasts()).toEqual([]);
  });
});

describe("the ribbon's New Sale", () => {
  async function openWithRibbon() {
    const offered = new Map<string, (() => void) | null>();
    render(<CheckoutPage setRibbonAction={(action, handler) => offered.set(action, handler)} />);
    await screen.findByText('Indomie Chicken');
    return () => act(() => offered.get('new_sale')!());
  }

  it('asks first when the cart holds lines, then clears it and says so', async () => {
    const newSale = await openWithRibbon();
    addOption('Milo 500g', 'Piece');
    newSale();
    const ask = screen.getByRole('dialog');
    expect(ask.textContent).toContain('Start a new sale?');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(within(cart()).queryByText('CART EMPTY')).toBeNull();

    newSale();
    fireEvent.click(screen.getByText('Clear the cart'));
    expect(within(cart()).getByText('CART EMPTY')).toBeTruthy();
    expect(toasts()).toContain('Cart cleared — ready for a new sale.');
  });

  it('says the cart is already empty without asking', async () => {
    const newSale = await openWithRibbon();
    newSale();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(toasts()).toEqual(['The cart is already empty — ready for a new sale.']);
  });
});
