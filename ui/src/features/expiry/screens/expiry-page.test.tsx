import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { useAuthStore } from '@/core/session/auth-store';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import ExpiryPage, { EMPTY_EXPIRY_TEXT } from './expiry-page';

// A small stand-in for the expiry reads and the stock write-off; the real
// routes are tested in the service.
let items: InventoryItem[] = [];
let removal: StubAnswer | null = null;
let listFails = false;

const WITHIN: Record<string, (d: number) => boolean> = {
  expired: (d) => d < 0,
  '1w': (d) => d >= 0 && d <= 7,
  '2w': (d) => d >= 0 && d <= 14,
  '1m': (d) => d >= 0 && d <= 30,
  '2m': (d) => d >= 0 && d <= 60,
  '3m': (d) => d >= 0 && d <= 90,
};

const branchOf = (item: InventoryItem) =>
  typeof item.branchId === 'object' ? item.branchId?._id : item.branchId;

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/branches') {
    return {
      status: 200,
      body: {
        data: [
          { _id: 'b1', branchName: 'Ikeja' },
          { _id: 'b2', branchName: 'Yaba' },
        ],
      },
    };
  }
  if (path === '/categories/business') return { status: 200, body: [{ _id: 'c1', name: 'Dairy' }] };
  const branch = params.get('branchId');
  const inBranch = items.filter((i) => !branch || branchOf(i) === branch);
  if (path === '/inventory/expiry/summary') {
    const count = (range: string) =>
      inBranch.filter((i) => typeof i.daysRemaining === 'number' && WITHIN[range]!(i.daysRemaining))
        .length;
    return {
      status: 200,
      body: {
        totalMonitored: inBranch.length,
        expiringIn3Months: count('3m'),
        expiringIn2Months: count('2m'),
        expiringIn1Month: count('1m'),
        expiringIn2Weeks: count('2w'),
        expiringIn1Week: count('1w'),
        expired: count('expired'),
      },
    };
  }
  if (path === '/inventory/expiry') {
    if (listFails) return { status: 500, body: {} };
    const range = params.get('range');
    const category = params.get('category');
    const search = (params.get('search') ?? '').toLowerCase();
    const rows = inBranch.filter(
      (i) =>
        (!range || (typeof i.daysRemaining === 'number' && WITHIN[range]!(i.daysRemaining))) &&
        (!category || i.category === category) &&
        (!search || `${i.name} ${i.batchNumber ?? ''}`.toLowerCase().includes(search)),
    );
    const page = Number(params.get('page'));
    const limit = Number(params.get('limit'));
    return {
      status: 200,
      body: {
        data: rows.slice((page - 1) * limit, page * limit),
        meta: {
          total: rows.length,
          page,
          limit,
          lastPage: Math.max(1, Math.ceil(rows.length / limit)),
        },
      },
    };
  }
  const m = /^\/inventory\/([^/]+)\/adjust-stock$/.exec(path!);
  if (m && req.method === 'POST') {
    if (removal) return removal;
    const item = items.find((i) => i._id === m[1])!;
    item.totalQuantity = 0;
    return { status: 201, body: {} };
  }
  return { status: 404, body: { message: 'no route' } };
}

const { service, toasts } = setUpPageHarness(handle, () => {
  items = [
    {
      _id: 'm1',
      name: 'Fresh Yoghurt 1L',
      category: 'c1',
      branchId: { _id: 'b1', branchName: 'Ikeja' },
      barcode: '5012345678900',
      batchNumber: 'LOT-4',
      expiryDate: '2027-01-05',
      daysRemaining: 5,
      totalQuantity: 12,
    },
    {
      _id: 'm2',
      name: 'Cheddar 200g',
      category: 'gone',
      branchId: 'b2',
      expiryDate: '2026-12-01',
      daysRemaining: -3,
      totalQuantity: 2,
    },
    { _id: 'm3', name: 'Rice 50kg', branchId: 'b1', daysRemaining: null },
  ];
  removal = null;
  listFails = false;
});

const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const cells = (row: HTMLElement) =>
  [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const requestsTo = (path: string) =>
  service()
    .requests.filter((r) => r.path.split('?')[0] === path)
    .map((r) => Object.fromEntries(new URLSearchParams(r.path.split('?')[1] ?? '')));
const lastListQuery = () => requestsTo('/inventory/expiry').at(-1);
const card = (label: string) =>
  screen.getByText(label, { selector: '.exp-card-label' }).closest('button')!;

async function openPage() {
  render(<ExpiryPage />);
  await screen.findByText('Fresh Yoghurt 1L');
  await screen.findByText('Total Monitored');
}

describe('Expiry Management page', () => {
  it('shows the counters in order and each row with its expiry facts', async () => {
    await openPage();
    const cardTexts = [...document.querySelectorAll('.exp-card')].map((c) => c.textContent);
    expect(cardTexts).toEqual([
      'Total Monitored3',
      'Expiring in 3 Months1',
      'Expiring in 2 Months1',
      'Expiring in 1 Month1',
      'Expiring in 2 Weeks1',
      'Expiring in 1 Week1',
      'Expired1',
    ]);
    expect(cells(rowOf('Fresh Yoghurt 1L'))).toEqual([
      'Fresh Yoghurt 1LDairy',
      '5012345678900',
      'LOT-4',
      new Date(2027, 0, 5).toLocaleDateString(),
      '5d',
      '12',
      'Ikeja',
      'Expiring Soon',
      'Mark as Removed',
    ]);
    await waitFor(() =>
      expect(cells(rowOf('Cheddar 200g'))).toEqual([
        'Cheddar 200ggone',
        '—',
        '—',
        new Date(2026, 11, 1).toLocaleDateString(),
        '3d ago',
        '2',
        'Yaba',
        'Expired',
        'Mark as Removed',
      ]),
    );
    expect(cells(rowOf('Rice 50kg')).slice(0, 8)).toEqual([
      'Rice 50kgUncategorized',
      '—',
      '—',
      '—',
      '—',
      '0',
      'Ikeja',
      'No Date',
    ]);
    expect(lastListQuery()).toEqual({ page: '1', limit: '20' });
    expect(requestsTo('/inventory/expiry/summary')).toEqual([{}]);
  });

  it('a card selects its range as the selector does; choosing All leaves the range out', async () => {
    await openPage();
    expect(card('Total Monitored').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(card('Expired'));
    await waitFor(() => expect(screen.queryByText('Fresh Yoghurt 1L')).toBeNull());
    expect(lastListQuery()).toEqual({ page: '1', limit: '20', range: 'expired' });
    expect(card('Expired').className).toContain('is-selected');
    expect(card('Total Monitored').getAttribute('aria-pressed')).toBe('false');
    const selector = screen.getByLabelText('Expiry range') as HTMLSelectElement;
    expect(selector.value).toBe('expired');

    fireEvent.change(selector, { target: { value: 'all' } });
    await screen.findByText('Fresh Yoghurt 1L');
    expect(lastListQuery()).toEqual({ page: '1', limit: '20' });
    expect(card('Total Monitored').className).toContain('is-selected');

    fireEvent.change(selector, { target: { value: '1w' } });
    await waitFor(() => expect(screen.queryByText('Cheddar 200g')).toBeNull());
    expect(card('Expiring in 1 Week').getAttribute('aria-pressed')).toBe('true');
  });

  it('a branch change reloads the counters and the list; category and search only the list, from page 1', async () => {
    items.push(
      ...Array.from({ length: 25 }, (_, i) => ({
        _id: `x${i}`,
        name: `Milk ${String(i).padStart(2, '0')}`,
        category: 'c1',
        branchId: 'b1',
        daysRemaining: 40 + i,
      })),
    );
    await openPage();
    fireEvent.click(screen.getByText('Next'));
    await screen.findByText('Milk 24');
    expect(lastListQuery()?.page).toBe('2');

    fireEvent.change(screen.getByLabelText('Search expiry list'), { target: { value: 'milk 0' } });
    await screen.findByText('Milk 00');
    expect(lastListQuery()).toEqual({ page: '1', limit: '20', search: 'milk 0' });
    fireEvent.change(screen.getByLabelText('Category'), { target: { value: 'c1' } });
    await waitFor(() => expect(lastListQuery()?.category).toBe('c1'));
    expect(requestsTo('/inventory/expiry/summary')).toEqual([{}]);

    fireEvent.change(screen.getByLabelText('Search expiry list'), { target: { value: '' } });
    fireEvent.change(screen.getByLabelText('Category'), { target: { value: '' } });
    fireEvent.change(screen.getByLabelText('Branch'), { target: { value: 'b2' } });
    await waitFor(() =>
      expect(lastListQuery()).toEqual({ page: '1', limit: '20', branchId: 'b2' }),
    );
    await screen.findByText('Cheddar 200g');
    expect(requestsTo('/inventory/expiry/summary')).toEqual([{}, { branchId: 'b2' }]);
    await waitFor(() => expect(card('Total Monitored').textContent).toBe('Total Monitored1'));
  });

  it('waits for typing to pause before asking for the list', async () => {
    await openPage();
    const before = requestsTo('/inventory/expiry').length;
    const search = screen.getByLabelText('Search expiry list');
    for (const text of ['c', 'ch', 'che', 'ched'])
      fireEvent.change(search, { target: { value: text } });
    await waitFor(() => expect(screen.queryByText('Fresh Yoghurt 1L')).toBeNull());
    expect(requestsTo('/inventory/expiry').slice(before)).toEqual([
      { page: '1', limit: '20', search: 'ched' },
    ]);
  });

  it('writes an item off after confirming, reloading the list but not the counters', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Fresh Yoghurt 1L')).getByText('Mark as Removed'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Mark as Removed')).toBeTruthy();
    expect(dialog.textContent).toContain(
      'This will reset stock for Fresh Yoghurt 1L to 0 (expired/write-off). This cannot be undone.',
    );
    expect(within(dialog).getByText('Fresh Yoghurt 1L').tagName).toBe('STRONG');
    // A press on the backdrop leaves it open.
    fireEvent.mouseDown(dialog.parentElement!);
    expect(screen.getByRole('dialog')).toBeTruthy();

    const listLoads = requestsTo('/inventory/expiry').length;
    fireEvent.click(within(dialog).getByText('Confirm Removal'));
    await waitFor(() => expect(toasts()).toContain('Item marked as removed from stock.'));
    expect(screen.queryByRole('dialog')).toBeNull();
    const post = service().requests.find((r) => r.method === 'POST')!;
    expect(post.path).toBe('/inventory/m1/adjust-stock');
    expect(post.body).toEqual({
      adjustmentType: 'reset',
      quantity: 0,
      reason: 'Marked as removed (expired)',
    });
    await waitFor(() => expect(cells(rowOf('Fresh Yoghurt 1L'))[5]).toBe('0'));
    expect(requestsTo('/inventory/expiry').length).toBe(listLoads + 1);
    expect(requestsTo('/inventory/expiry/summary')).toHaveLength(1);
  });

  it.each<[string, StubAnswer, string]>([
    [
      'with the service message',
      { status: 403, body: { message: 'You may not write stock off.' } },
      'You may not write stock off.',
    ],
    [
      'with the page sentence when the service gives none',
      { status: 500, body: {} },
      'Failed to update stock.',
    ],
  ])('a refused removal keeps the confirmation open %s', async (_name, answer, message) => {
    removal = answer;
    await openPage();
    fireEvent.click(within(rowOf('Cheddar 200g')).getByText('Mark as Removed'));
    fireEvent.click(within(screen.getByRole('dialog')).getByText('Confirm Removal'));
    await waitFor(() => expect(toasts()).toContain(message));
    const dialog = screen.getByRole('dialog');
    expect((within(dialog).getByText('Confirm Removal') as HTMLButtonElement).disabled).toBe(false);
    expect(toasts()).not.toContain('Item marked as removed from stock.');
    expect(items.find((i) => i._id === 'm2')!.totalQuantity).toBe(2);
  });

  it('offers no removal without the right to manage expiry', async () => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { view_expiry: true } },
    });
    await openPage();
    expect(screen.queryByText('Mark as Removed')).toBeNull();
    expect(screen.queryByText('Actions')).toBeNull();
  });

  it('says so when the list cannot be loaded, and shows the empty text', async () => {
    listFails = true;
    render(<ExpiryPage />);
    await waitFor(() => expect(toasts()).toContain('Failed to load expiry data.'));
    expect(await screen.findByText(EMPTY_EXPIRY_TEXT)).toBeTruthy();
  });
});
