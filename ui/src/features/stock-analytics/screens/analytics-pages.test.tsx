import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { isPageAllowed } from '@/access/access-rules';
import type { AccessUser } from '@/access/access-user';
import { findPage } from '@/core/modules/registry';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import BuyingAnalyticsPage from './buying-analytics-page';
import SalesAnalyticsPage from './sales-analytics-page';

// A stand-in for the two analytics routes (the real ones are tested in the
// service): answers are laid out per branch, and a route may be made to fail.
type Body = Record<string, unknown>;
let stockByBranch: Record<string, Body> = {};
let salesBody: Body = {};
let failing = false;

const BRANCHES = [
  { _id: 'b1', branchName: 'Yaba' },
  { _id: 'b2', name: 'Ikeja' },
];

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/branches') return { status: 200, body: { data: BRANCHES } };
  if (failing) return { status: 500, body: { message: 'down' } };
  if (path === '/inventory/analytics/stock') {
    return { status: 200, body: stockByBranch[params.get('branchId') ?? ''] ?? {} };
  }
  if (path === '/sales/analytics/available-items') return { status: 200, body: salesBody };
  return { status: 404, body: { message: 'no route' } };
}

const stockEntries = (n: number, prefix = 'Item') =>
  Array.from({ length: n }, (_, i) => ({
    _id: `${prefix}-${i + 1}`,
    name: `${prefix} ${String(i + 1).padStart(2, '0')}`,
    category: 'Provisions',
    quantity: 2,
    buyingPrice: 1000,
    sumBuyingPrice: 2000,
  }));

const harness = setUpPageHarness(handle, () => {
  stockByBranch = {
    '': {
      summary: { itemsCount: 1234, totalQuantity: 56789, totalBuyingValue: 2500000.5 },
      items: [
        {
          _id: 'm',
          name: 'Milo 400g',
          category: 'Beverages',
          quantity: 1200,
          buyingPrice: 2100,
          sumBuyingPrice: 2520000,
        },
        { _id: 's', name: 'Sugar cubes', quantity: 3 },
      ],
    },
  };
  salesBody = {};
  failing = false;
});

const requestsTo = (path: string) =>
  harness
    .service()
    .requests.filter((r) => r.path.split('?')[0] === path)
    .map((r) => Object.fromEntries(new URLSearchParams(r.path.split('?')[1] ?? '')));
const cardValues = () =>
  Object.fromEntries(
    [...document.querySelectorAll('.an-card')].map((c) => [
      c.querySelector('.an-card-label')!.textContent,
      c.querySelector('.an-card-value')!.textContent,
    ]),
  );
const bodyRows = () =>
  [...document.querySelectorAll('tbody tr')].map((r) =>
    [...(r as HTMLTableRowElement).cells].map((c) => c.textContent),
  );
const chooseBranch = (id: string) =>
  fireEvent.change(screen.getByLabelText('Branch'), { target: { value: id } });

describe('Buying Analytics page', () => {
  it('shows the cards and the entries as the service sends them', async () => {
    render(<BuyingAnalyticsPage />);
    await screen.findByText('Milo 400g');
    expect(cardValues()).toEqual({
      'Items In Stock': '1,234',
      'Total Units': '56,789',
      'Total Buying Value': '₦2,500,000.5',
    });
    expect(document.querySelector('.an-card-value.an-brand')!.textContent).toBe('₦2,500,000.5');
    expect(bodyRows()).toEqual([
      ['Milo 400g', 'Beverages', '1,200', '₦2,100', '₦2,520,000'],
      ['Sugar cubes', 'Uncategorized', '3', '₦0', '₦0'],
    ]);
    expect(requestsTo('/inventory/analytics/stock')).toEqual([{}]);
    // The branch selector is filled once from the branch list.
    const options = within(screen.getByLabelText('Branch')).getAllByRole('option');
    expect(options.map((o) => o.textContent)).toEqual(['All Branches', 'Yaba', 'Ikeja']);
  });

  it('pages 45 entries locally: 20 a page give 3 pages, 50 a page show all on page 1', async () => {
    stockByBranch[''] = { summary: { itemsCount: 45 }, items: stockEntries(45) };
    render(<BuyingAnalyticsPage />);
    await screen.findByText('Showing 1–20 of 45 items');
    expect(bodyRows()).toHaveLength(20);
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    await screen.findByText('Showing 41–45 of 45 items');
    expect(bodyRows().map((r) => r[0])).toEqual([
      'Item 41',
      'Item 42',
      'Item 43',
      'Item 44',
      'Item 45',
    ]);
    expect((screen.getByRole('button', { name: 'Next' }) as HTMLButtonElement).disabled).toBe(true);

    fireEvent.change(screen.getByLabelText('Rows per page'), { target: { value: '50' } });
    await screen.findByText('Showing 1–45 of 45 items');
    expect(bodyRows()).toHaveLength(45);
    expect(screen.queryByRole('button', { name: '2' })).toBeNull();
    // Paging never asks the service again.
    expect(requestsTo('/inventory/analytics/stock')).toHaveLength(1);
  });

  it('a branch change on page 3 reloads at once for that branch and shows page 1', async () => {
    stockByBranch[''] = { items: stockEntries(45) };
    stockByBranch.b2 = { items: stockEntries(30, 'Ikeja item') };
    render(<BuyingAnalyticsPage />);
    await screen.findByText('Showing 1–20 of 45 items');
    await waitFor(() => expect(screen.getAllByRole('option')).toHaveLength(3 + 6));
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    await screen.findByText('Item 45');

    chooseBranch('b2');
    // No pause before loading: the load is already running.
    expect(screen.getByText('Loading…')).toBeTruthy();
    await screen.findByText('Showing 1–20 of 30 items');
    expect(bodyRows()[0]![0]).toBe('Ikeja item 01');
    expect(screen.getByRole('button', { name: '1' }).getAttribute('aria-current')).toBe('page');
    expect(requestsTo('/inventory/analytics/stock')).toEqual([{}, { branchId: 'b2' }]);

    chooseBranch('');
    await screen.findByText('Showing 1–20 of 45 items');
    expect(requestsTo('/inventory/analytics/stock').at(-1)).toEqual({});
  });

  it('a failed first load shows the zero summary and the empty text', async () => {
    failing = true;
    render(<BuyingAnalyticsPage />);
    await screen.findByText('No items in stock.');
    expect(harness.toasts()).toEqual(['Failed to load buying analytics.']);
    expect(cardValues()).toEqual({
      'Items In Stock': '0',
      'Total Units': '0',
      'Total Buying Value': '₦0',
    });
  });

  it('a failed reload keeps the last answer on screen', async () => {
    render(<BuyingAnalyticsPage />);
    await screen.findByText('Milo 400g');
    await waitFor(() => expect(screen.getAllByRole('option').length).toBeGreaterThan(6));
    failing = true;
    chooseBranch('b1');
    await waitFor(() => expect(harness.toasts()).toEqual(['Failed to load buying analytics.']));
    await screen.findByText('Milo 400g');
    expect(cardValues()['Items In Stock']).toBe('1,234');
    expect(requestsTo('/inventory/analytics/stock').at(-1)).toEqual({ branchId: 'b1' });
  });
});

describe('Sales Analytics page', () => {
  const setDate = (label: string, value: string) =>
    fireEvent.change(screen.getByLabelText(label), { target: { value } });
  const lastQuery = () => requestsTo('/sales/analytics/available-items').at(-1);

  it('shows the four cards and the entries, with the profit in the success colour', async () => {
    salesBody = {
      summary: {
        itemsCount: 2,
        totalQuantitySold: 1500,
        totalSalesAmount: 1650000,
        totalProfit: 450000,
      },
      items: [
        {
          _id: 'p',
          name: 'Peak Milk Tin 400g',
          category: 'Beverages',
          sellingPrice: 1500,
          quantitySold: 1000,
          sumAmount: 1500000,
          sumProfit: 300000,
        },
        { _id: 'g', name: 'Garri 1kg', sellingPrice: 300, quantitySold: 500 },
      ],
    };
    render(<SalesAnalyticsPage />);
    await screen.findByText('Peak Milk Tin 400g');
    expect(cardValues()).toEqual({
      'Items Sold': '2',
      'Units Sold': '1,500',
      'Total Sales Amount': '₦1,650,000',
      'Total Profit': '₦450,000',
    });
    expect(document.querySelector('.an-card-value.an-brand')!.textContent).toBe('₦1,650,000');
    expect(document.querySelector('.an-card-value.an-success')!.textContent).toBe('₦450,000');
    expect(bodyRows()).toEqual([
      ['Peak Milk Tin 400g', 'Beverages', '₦1,500', '1,000', '₦1,500,000', '₦300,000'],
      ['Garri 1kg', 'Uncategorized', '₦300', '500', '₦0', '₦0'],
    ]);
    expect(screen.getByText('₦300,000').className).toContain('an-success');
    expect(screen.getByText('to')).toBeTruthy();
    expect(lastQuery()).toEqual({});
  });

  it('sends only the filters that are set, the dates as typed', async () => {
    render(<SalesAnalyticsPage />);
    await screen.findByText('No sales for this period.');
    const steps: [() => void, Record<string, string>][] = [
      [() => setDate('Start date', '2026-03-01'), { startDate: '2026-03-01' }],
      [() => setDate('Start date', ''), {}],
      [() => setDate('End date', '2026-03-31'), { endDate: '2026-03-31' }],
      [() => chooseBranch('b1'), { branchId: 'b1', endDate: '2026-03-31' }],
      [
        () => setDate('Start date', '2026-03-02'),
        { branchId: 'b1', startDate: '2026-03-02', endDate: '2026-03-31' },
      ],
    ];
    await waitFor(() => expect(screen.getAllByRole('option').length).toBeGreaterThan(6));
    for (const [step, query] of steps) {
      const before = requestsTo('/sales/analytics/available-items').length;
      step();
      await waitFor(() =>
        expect(requestsTo('/sales/analytics/available-items')).toHaveLength(before + 1),
      );
      expect(lastQuery()).toEqual(query);
      await screen.findByText('No sales for this period.');
    }
  });

  it('a date change on page 3 shows page 1; a failure keeps the last answer', async () => {
    salesBody = {
      items: Array.from({ length: 45 }, (_, i) => ({ _id: `x${i}`, name: `Sold ${i + 1}` })),
    };
    render(<SalesAnalyticsPage />);
    await screen.findByText('Showing 1–20 of 45 items');
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    await screen.findByText('Showing 41–45 of 45 items');
    setDate('Start date', '2026-01-01');
    expect(screen.getByText('Loading…')).toBeTruthy();
    await screen.findByText('Showing 1–20 of 45 items');

    failing = true;
    setDate('End date', '2026-01-31');
    await waitFor(() => expect(harness.toasts()).toEqual(['Failed to load sales analytics.']));
    await screen.findByText('Showing 1–20 of 45 items');
    expect(screen.getByText('Sold 1')).toBeTruthy();
  });
});

describe('who reaches the pages', () => {
  const member = (customPermissions: Record<string, boolean>): AccessUser => ({
    role: 'SHOP_ATTENDANT',
    customPermissions,
  });
  it.each<[string, AccessUser, [boolean, boolean, boolean]]>([
    ['an owner', { role: 'BUSINESS_OWNER' }, [true, true, true]],
    ['a member with nothing', member({}), [false, false, false]],
    ['a member granted view_analytics', member({ view_analytics: true }), [true, true, false]],
    [
      'a member granted view_fashion_analytics',
      member({ view_fashion_analytics: true }),
      [false, false, true],
    ],
  ])('%s: buying, sales, fashion analytics', (_name, user, allowed) => {
    expect(
      ['stock_analytics', 'sales_analytics', 'fashion_analytics'].map((id) =>
        isPageAllowed(user, id),
      ),
    ).toEqual(allowed);
  });

  it('the fashion entry opens the sales analytics page', async () => {
    const fashion = await findPage('fashion_analytics')!.load!();
    const sales = await findPage('sales_analytics')!.load!();
    expect(fashion.default).toBe(SalesAnalyticsPage);
    expect(sales.default).toBe(SalesAnalyticsPage);
    expect((await findPage('stock_analytics')!.load!()).default).toBe(BuyingAnalyticsPage);
  });
});
