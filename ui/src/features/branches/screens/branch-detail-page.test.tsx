import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { formatNaira } from '@/core/format';
import type { Branch } from '@/core/reference/branch-service';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import BranchDetailPage from './branch-detail-page';

// A stand-in for the reads of one branch: its record, staff, items, sales and
// metrics. Each list can be made to fail; the real routes are tested in the service.
let branch: Branch | null = null;
let fails = new Set<string>();
let updateAnswer: StubAnswer | null = null;
let metrics: unknown = null;
const items = Array.from({ length: 25 }, (_, i) => ({
  _id: `i${i}`,
  name: `Item ${i}`,
  totalQuantity: i === 0 ? undefined : i,
  sellingPricePerPiece: 1500,
}));
const sales = [
  {
    _id: '65f1a2b3c4d5e6f7a8b9c0d1',
    createdAt: '2026-03-01T10:00:00Z',
    paymentMethod: 'cash',
    totalAmount: 4500,
  },
  { _id: 's2', invoiceNo: 'INV-7', customerName: 'Ada', paymentMethod: 'bank', totalAmount: 99 },
];

function paged(rows: unknown[], query: URLSearchParams) {
  const page = Number(query.get('page'));
  const limit = Number(query.get('limit'));
  return {
    data: rows.slice((page - 1) * limit, page * limit),
    meta: {
      total: rows.length,
      page,
      limit,
      lastPage: Math.max(1, Math.ceil(rows.length / limit)),
    },
  };
}

function handle(req: RecordedRequest): StubAnswer {
  const [path, q = ''] = req.path.split('?');
  const query = new URLSearchParams(q);
  const failed = [...fails].some((p) => path!.startsWith(p) && req.method === 'GET');
  if (failed) return { status: 500, body: {} };
  if (path === '/branches/b1' && req.method === 'GET') {
    return branch ? { status: 200, body: { data: branch } } : { status: 404, body: {} };
  }
  if (path === '/branches/b1' && req.method === 'PATCH') {
    if (updateAnswer) return updateAnswer;
    branch = { ...branch, ...(req.body as Branch) };
    return { status: 200, body: { data: { ...branch, status: 'suspended' } } };
  }
  if (path === '/branches/b1/metrics') return { status: 200, body: metrics };
  if (path === '/users') {
    return {
      status: 200,
      body: {
        data: [
          { _id: 'u1', name: 'Bola', email: 'b@x.ng', role: 'SHOP_ATTENDANT', status: 'active' },
          { _id: 'u2', name: 'Chidi', role: 'BRANCH_MANAGER', branchId: { _id: 'b1' } },
          { _id: 'u3', name: 'Elsewhere', role: 'SHOP_ATTENDANT', branchId: 'b2' },
        ],
      },
    };
  }
  if (path === '/inventory') return { status: 200, body: paged(items, query) };
  if (path === '/sales') return { status: 200, body: paged(sales, query) };
  return { status: 404, body: { message: 'no route' } };
}

const { service, toasts } = setUpPageHarness(handle, () => {
  branch = { _id: 'b1', branchName: 'Ikeja', location: 'Lagos', email: 'ikeja@shop.ng' };
  fails = new Set();
  updateAnswer = null;
  metrics = {
    data: {
      summary: { totalRevenue: 125000, totalProfit: 30000, totalSales: 12, staffCount: 3 },
      weeklySales: [{ _id: '2026-03-01', count: 2, revenue: 4599 }],
      topItems: [],
      recentSales: sales,
    },
  };
});

const gets = (path: string) =>
  service()
    .requests.filter((r) => r.method === 'GET' && r.path.split('?')[0] === path)
    .map((r) => Object.fromEntries(new URLSearchParams(r.path.split('?')[1])));
const cells = (row: Element) => [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const bodyRows = () => [...document.querySelectorAll('tbody tr')].map(cells);
const title = () => screen.getByRole('heading', { level: 2 }).textContent;

function openPage(params: Record<string, unknown> = { branchId: 'b1', branchName: 'From tab' }) {
  const openTab = vi.fn();
  render(<BranchDetailPage tabId="branch_detail:b1" params={params} openTab={openTab} />);
  return openTab;
}
const show = (label: string) => fireEvent.click(screen.getByRole('button', { name: label }));

describe('branch detail page', () => {
  it('shows the loaded record: title, badge and the details form', async () => {
    const openTab = openPage();
    expect(title()).toBe('From tab');
    expect(await screen.findByLabelText('Branch Name')).toBeTruthy();
    expect(title()).toBe('Ikeja');
    expect(screen.getByText('active').className).toContain('badge-success');
    expect(
      ['Branch Name', 'Location', 'Address', 'Phone', 'Email'].map(
        (l) => (screen.getByLabelText(l) as HTMLInputElement).value,
      ),
    ).toEqual(['Ikeja', 'Lagos', '', '', 'ikeja@shop.ng']);
    expect(screen.getByRole('button', { name: 'Branch Details' }).className).toContain('chosen');
    fireEvent.click(screen.getByText('Back'));
    expect(openTab).toHaveBeenCalledWith('branches');
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['the tab parameter', { branchId: 'b1', branchName: 'From tab' }, 'From tab'],
    ['"Branch" without one', {}, 'Branch'],
  ])(
    'a record that fails to load leaves %s as title, no badge and "Loading…"',
    async (_n, params, want) => {
      fails.add('/branches/b1');
      openPage(params);
      await waitFor(() => expect(gets('/branches/b1')).toHaveLength(1));
      await new Promise((r) => setTimeout(r, 50));
      expect(title()).toBe(want);
      expect(document.querySelector('.badge')).toBeNull();
      expect(screen.getByText('Loading…')).toBeTruthy();
      // The failure is not reported.
      expect(toasts()).toEqual([]);
    },
  );

  it('saves the details and takes the answer as the record', async () => {
    openPage();
    fireEvent.change(await screen.findByLabelText('Branch Name'), {
      target: { value: 'Ikeja Central' },
    });
    fireEvent.submit(screen.getByText('Save Changes').closest('form')!);
    await waitFor(() => expect(title()).toBe('Ikeja Central'));
    expect(screen.getByText('suspended').className).toContain('badge-warning');
    expect(toasts()).toEqual(['Branch updated.']);
    const patch = service().requests.find((r) => r.method === 'PATCH');
    expect(patch?.body).toEqual({
      branchName: 'Ikeja Central',
      location: 'Lagos',
      address: '',
      email: 'ikeja@shop.ng',
      phone: '',
    });
  });

  it.each<[StubAnswer, string]>([
    [
      { status: 400, body: { message: 'location must not be empty' } },
      'location must not be empty',
    ],
    [{ status: 500, body: {} }, 'Failed to update branch.'],
  ])('a refused update shows its message and keeps the title', async (answer, text) => {
    updateAnswer = answer;
    openPage();
    fireEvent.change(await screen.findByLabelText('Branch Name'), { target: { value: 'X' } });
    fireEvent.submit(screen.getByText('Save Changes').closest('form')!);
    await waitFor(() => expect(toasts()).toEqual([text]));
    expect(title()).toBe('Ikeja');
  });

  it("lists the unassigned staff and this branch's, with role and status", async () => {
    openPage();
    show('Branch Staff');
    await screen.findByText('Bola');
    expect(gets('/users')).toEqual([{ branchId: 'b1' }]);
    expect(bodyRows()).toEqual([
      ['Bola', 'b@x.ng', 'Shop Attendant', 'active'],
      ['Chidi', '', 'Branch Manager', 'active'],
    ]);
    const badges = [...document.querySelectorAll('tbody .badge')].map((b) => b.className);
    expect(badges).toEqual(['badge badge-success', 'badge badge-warning']);
  });

  it('pages the branch items and goes back to page 1 on a new size', async () => {
    openPage();
    show('Branch Items');
    await screen.findByText('Item 1');
    expect(bodyRows()[0]).toEqual(['Item 0', '0', formatNaira(1500)]);
    expect(screen.getByText('Showing 1–20 of 25 items')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('Item 24');
    fireEvent.change(screen.getByLabelText('Rows per page'), { target: { value: '50' } });
    await screen.findByText('Showing 1–25 of 25 items');
    expect(gets('/inventory')).toEqual([
      { branchId: 'b1', page: '1', limit: '20' },
      { branchId: 'b1', page: '2', limit: '20' },
      { branchId: 'b1', page: '1', limit: '50' },
    ]);
  });

  it('shows the branch sales with receipt, customer and payment', async () => {
    openPage();
    show('Sales History');
    await screen.findByText('Ada');
    expect(gets('/sales')).toEqual([{ branchId: 'b1', page: '1', limit: '20' }]);
    expect(bodyRows().map((r) => r.slice(1))).toEqual([
      ['A8B9C0D1', 'Walk-in', 'Cash', formatNaira(4500)],
      ['INV-7', 'Ada', 'Bank', formatNaira(99)],
    ]);
    expect(screen.getByText('Showing 1–2 of 2 sales')).toBeTruthy();
  });

  it.each<[string, string, string, string]>([
    ['Branch Staff', '/users', 'Failed to load branch staff.', 'No staff assigned to this branch.'],
    ['Branch Items', '/inventory', 'Failed to load branch items.', 'No items in this branch.'],
    [
      'Sales History',
      '/sales',
      'Failed to load branch sales.',
      'No sales recorded for this branch.',
    ],
    [
      'Branch Analytics',
      '/branches/b1/metrics',
      'Failed to load branch analytics.',
      'No analytics available.',
    ],
  ])('%s: a failure shows its message', async (view, path, text, empty) => {
    fails.add(path);
    openPage();
    show(view);
    await waitFor(() => expect(toasts()).toEqual([text]));
    expect(screen.getByText(empty)).toBeTruthy();
  });

  it('loads a view again each time it is shown', async () => {
    openPage();
    show('Branch Staff');
    await screen.findByText('Bola');
    show('Branch Details');
    show('Branch Staff');
    await screen.findByText('Bola');
    expect(gets('/users')).toHaveLength(2);
    expect(gets('/branches/b1')).toHaveLength(1);
  });

  it('shows the analytics cards, panels and recent sales', async () => {
    openPage();
    show('Branch Analytics');
    expect(screen.getByText('Loading…')).toBeTruthy();
    await screen.findByText('Total Revenue');
    const card = (label: string) => screen.getByText(label).nextElementSibling!.textContent;
    expect(['Total Revenue', 'Total Profit', 'Total Sales', 'Staff Count'].map(card)).toEqual([
      formatNaira(125000),
      formatNaira(30000),
      '12',
      '3',
    ]);
    const weekly = screen.getByText('Weekly Sales (Last 7 Days)').parentElement!;
    expect(within(weekly).getByText('2 sales')).toBeTruthy();
    expect(within(weekly).getByText(formatNaira(4599))).toBeTruthy();
    expect(screen.getByText('No sales yet.')).toBeTruthy();
    // A sale without an invoice number shows "—" here, not its id.
    expect(bodyRows().map((r) => r[1])).toEqual(['—', 'INV-7']);
  });

  it('reads an empty metrics answer as zeros and empty panels', async () => {
    metrics = { summary: {} };
    openPage();
    show('Branch Analytics');
    await screen.findByText('No sales this week.');
    expect(screen.getByText('Total Revenue').nextElementSibling!.textContent).toBe(formatNaira(0));
    expect(screen.getByText('No sales yet.')).toBeTruthy();
    expect(screen.getByText('No recent sales.')).toBeTruthy();
  });
});
