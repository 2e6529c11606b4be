import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import ReportsPage, { LOAD_FAILED_TEXT, LOADING_TEXT } from './reports-page';

vi.mock('@/core/charts/chart-library', () => import('@/core/test-support/chart-library-stub'));

// Two branches with different figures; no branchId means both together.
const reportOf = (scale: number) => ({
  summary: {
    totalGrossSales: 1500000 * scale,
    totalExpenses: 2500.5 * scale,
    totalNetProfit: 900 * scale,
    salesCount: 12 * scale,
  },
  dailyData: [],
  monthlyData: [
    { month: '2026-03', sales: 300 * scale, expenses: 30, profit: 100 },
    { month: '2026-02', sales: 200 * scale, expenses: 20, profit: 80 },
    { month: '2026-01', sales: 100 * scale, profit: 50 },
  ],
  yearlyData: [{ year: 2026, sales: 600 * scale, expenses: 50, profit: 230 }],
  paymentMethods: [{ name: 'Cash', value: 0 }],
  expenseCategories: [],
});

let failReports = false;
function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  if (path === '/branches') {
    return {
      status: 200,
      body: {
        data: [
          { _id: 'b1', branchName: 'Ikeja' },
          { id: 'b2', name: 'Yaba' },
        ],
      },
    };
  }
  if (path === '/analytics/aggregated-reports') {
    if (failReports) return { status: 500, body: { message: 'down' } };
    const branch = new URLSearchParams(query).get('branchId');
    return { status: 200, body: reportOf(branch === 'b1' ? 1 : branch === 'b2' ? 2 : 3) };
  }
  return { status: 404, body: { message: 'no route' } };
}

let service: StubService;
beforeAll(async () => {
  service = await startStubService(handle);
});
afterAll(() => service.close());

beforeEach(() => {
  failReports = false;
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

const reportRequests = () =>
  service.requests.filter((r) => r.path.startsWith('/analytics/')).map((r) => r.path);
const cards = () => [...document.querySelectorAll('.reports-card-value')].map((c) => c.textContent);
const tableRows = () =>
  [...document.querySelectorAll('.reports-table tbody tr')].map((r) =>
    [...r.querySelectorAll('td')].map((c) => c.textContent),
  );

async function openPage() {
  render(<ReportsPage />);
  expect(screen.getByText(LOADING_TEXT)).toBeTruthy();
  await screen.findByText('Reports & Analytics');
}

describe('Reports page', () => {
  it('shows the totals, and the Monthly table oldest first', async () => {
    await openPage();
    expect(cards()).toEqual(['₦4,500,000', '₦7,501.5', '₦2,700', '36']);
    expect(screen.getByText('Sales vs Expenses — Monthly')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Table' }));
    expect(tableRows()).toEqual([
      ['2026-01', '₦300', '₦0', '₦50'],
      ['2026-02', '₦600', '₦20', '₦80'],
      ['2026-03', '₦900', '₦30', '₦100'],
    ]);
    // Payment methods summing to 0 and no expense categories: both doughnuts read "No data.".
    for (const name of ['Payment Methods', 'Expense Categories']) {
      expect(within(screen.getByRole('region', { name })).getByText('No data.')).toBeTruthy();
    }
  });

  it('switches views and modes without asking again', async () => {
    await openPage();
    fireEvent.click(screen.getByRole('button', { name: 'Yearly' }));
    expect(screen.getByText('Sales vs Expenses — Yearly')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Table' }));
    expect(tableRows()).toEqual([['2026', '₦1,800', '₦50', '₦230']]);
    fireEvent.click(screen.getByRole('button', { name: 'Daily' }));
    expect(screen.getByText('No data for this period.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Graph Charts' }));
    expect(screen.getByText('No data for this period.')).toBeTruthy();
    expect(screen.getByText('No data to display.')).toBeTruthy();
    expect(reportRequests()).toEqual(['/analytics/aggregated-reports']);
  });

  it('reloads for a chosen branch, and sends no branch for All Branches', async () => {
    await openPage();
    const select = await screen.findByRole('combobox', { name: 'Branch' });
    await screen.findByRole('option', { name: 'Yaba' });
    expect(
      within(select)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['All Branches', 'Ikeja', 'Yaba']);
    fireEvent.change(select, { target: { value: 'b2' } });
    expect(screen.getByText(LOADING_TEXT)).toBeTruthy();
    await screen.findByText('₦3,000,000');
    fireEvent.change(screen.getByRole('combobox', { name: 'Branch' }), { target: { value: '' } });
    await screen.findByText('₦4,500,000');
    expect(reportRequests()).toEqual([
      '/analytics/aggregated-reports',
      '/analytics/aggregated-reports?branchId=b2',
      '/analytics/aggregated-reports',
    ]);
  });

  it('keeps the report shown when a reload fails, and says so', async () => {
    await openPage();
    failReports = true;
    fireEvent.change(screen.getByRole('combobox', { name: 'Branch' }), {
      target: { value: 'b1' },
    });
    await screen.findByText('Reports & Analytics');
    expect(cards()).toEqual(['₦4,500,000', '₦7,501.5', '₦2,700', '36']);
    expect(useToastStore.getState().toasts.map((t) => t.message)).toContain(LOAD_FAILED_TEXT);
  });

  it('shows zero totals and empty charts when the first load fails', async () => {
    failReports = true;
    await openPage();
    expect(cards()).toEqual(['₦0', '₦0', '₦0', '0']);
    expect(screen.getAllByText('No data.')).toHaveLength(2);
  });
});
