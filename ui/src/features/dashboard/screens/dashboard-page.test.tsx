import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { create } from 'zustand';
import type { ParkedCart } from '@/core/modules/feature-module';
import { registerModules, registeredModules, unregisterModule } from '@/core/modules/registry';
import { useAuthStore } from '@/core/session/auth-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import { useSyncStore } from '@/offline/sync/sync-store';
import DashboardPage, { LOADING_TEXT, NO_DRAFTS_TEXT } from './dashboard-page';

// The charts are drawn by the chart library, which needs a real canvas;
// here the panels' own texts and the page around them are what is checked.
vi.mock('@/core/charts/chart-library', () => import('@/core/test-support/chart-library-stub'));

// The parked carts come from whichever feature lends them; this test lends
// its own in place of the checkout's.
const useTestDrafts = create<{ drafts: ParkedCart[] }>()(() => ({ drafts: [] }));
const useParked = () => useTestDrafts((s) => s.drafts);
const lenders = registeredModules().filter((m) => m.views?.parkedCarts);
beforeAll(() => {
  for (const m of lenders) unregisterModule(m.id);
  registerModules([{ id: 'test-drafts', views: { parkedCarts: useParked } }]);
});
afterAll(() => {
  unregisterModule('test-drafts');
  registerModules(lenders);
});

const STATS = {
  todaySales: 1234.5,
  todayProfit: 300,
  todayCount: 1200,
  itemCount: 7,
  weeklyTrends: [
    { name: 'Mon', total: 100 },
    { name: 'Tue', total: 0 },
  ],
  topSellingItems: [
    { id: 'i1', name: 'Rice 5kg', quantitySold: 3, revenue: 1499.6 },
    { id: 'i2', quantitySold: 1.25, revenue: 20 },
  ],
  categoryDistribution: [{ name: 'Food', value: 0 }, { value: 0 }],
};

let answer: () => StubAnswer = () => ({ status: 200, body: { data: STATS } });
let service: StubService;
beforeAll(async () => {
  service = await startStubService(() => answer());
});
afterAll(() => service.close());

beforeEach(() => {
  answer = () => ({ status: 200, body: { data: STATS } });
  service.requests.length = 0;
  pointApiClientAt(service.baseURL);
  signIn();
  useTestDrafts.setState({ drafts: [] });
  useSyncStore.setState({ lastSyncTime: null });
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const dashboardRequests = () =>
  service.requests.filter((r) => r.path.startsWith('/analytics/dashboard')).map((r) => r.path);
const cardValues = () =>
  [...document.querySelectorAll('.stat-card')].map((c) => [
    c.querySelector('.stat-card-label')!.textContent,
    c.querySelector('.stat-card-value')!.textContent,
    c.querySelector('.stat-card-change')!.textContent,
  ]);
const panelTitles = () =>
  [...document.querySelectorAll('.dashboard-grid .dashboard-panel-title')].map(
    (t) => t.textContent,
  );

async function openPage(openTab = vi.fn()) {
  render(<DashboardPage openTab={openTab} />);
  expect(screen.getByText(LOADING_TEXT)).toBeTruthy();
  await screen.findByText("Today's Sales");
  return openTab;
}

describe('Dashboard page', () => {
  it('shows the four cards, each with a change of 0, and the panels in order', async () => {
    await openPage();
    expect(cardValues()).toEqual([
      ["Today's Sales", '₦1,234.5', '↑ 0%'],
      ["Today's Profit", '₦300', '↑ 0%'],
      ["Today's Orders", '1,200', '↑ 0%'],
      ['Total Inventory Items', '7', '↑ 0%'],
    ]);
    expect(panelTitles()).toEqual([
      'Revenue Trend',
      'Business Wellness',
      'Top Selling Items',
      'Draft Sales',
      'Alerts & Notifications',
    ]);
    const top = within(screen.getByRole('region', { name: 'Top Selling Items' }));
    expect(top.getAllByText(/sold$/).map((t) => t.textContent)).toEqual([
      'Rice 5kg - 3 sold',
      'Unknown Item - 1.25 sold',
    ]);
    expect(top.getByText('₦1,500')).toBeTruthy();
    // Categories whose values sum to 0: the panel is there, its chart reads "No data.".
    const categories = within(screen.getByRole('region', { name: 'Category Distribution' }));
    expect(categories.getByText('No data.')).toBeTruthy();
    expect(screen.getByText('No active alerts.')).toBeTruthy();
    expect(screen.getByText('85%')).toBeTruthy();
  });

  it.each([
    ['the bare record', () => ({ status: 200, body: { weeklyTrends: [], itemCount: 2 } })],
    ['the record in data', () => ({ status: 200, body: { data: { itemCount: 2 } } })],
  ])('leaves out the panels of empty lists, whether the service sends %s', async (_, reply) => {
    answer = reply;
    await openPage();
    expect(panelTitles()).toEqual(['Business Wellness', 'Draft Sales', 'Alerts & Notifications']);
    expect(screen.queryByText('Category Distribution')).toBeNull();
    expect(cardValues()[3]).toEqual(['Total Inventory Items', '2', '↑ 0%']);
  });

  it.each([
    [
      'own branch',
      { branchId: 'b-own', business: { branches: [{ _id: 'b1' }] } },
      'branchId=b-own',
    ],
    ['first business branch', { business: { branches: [{ _id: 'b1' }] } }, 'branchId=b1'],
    ['no branch', { business: {} }, ''],
  ])('asks for the %s', async (_, user, query) => {
    useAuthStore.setState({ user: { _id: 'u1', role: 'BUSINESS_OWNER', ...user } });
    await openPage();
    expect(dashboardRequests()).toEqual([
      query ? `/analytics/dashboard?${query}` : '/analytics/dashboard',
    ]);
  });

  it('keeps the defaults when the request fails and logs the failure', async () => {
    answer = () => ({ status: 500, body: { message: 'down' } });
    await openPage();
    expect(cardValues().map((c) => c[1])).toEqual(['₦0', '₦0', '0', '0']);
    expect(console.error).toHaveBeenCalledWith(
      'Failed to fetch dashboard analytics:',
      expect.anything(),
    );
  });

  it('asks again after a sync and replaces the figures in place', async () => {
    await openPage();
    answer = () => ({ status: 200, body: { data: { ...STATS, todaySales: 99 } } });
    act(() => useSyncStore.setState({ lastSyncTime: 1_000 }));
    expect(screen.queryByText(LOADING_TEXT)).toBeNull();
    await screen.findByText('₦99');
    expect(dashboardRequests()).toHaveLength(2);
  });

  it('lists the newest five drafts live, counts the rest, and opens the POS', async () => {
    const openTab = await openPage();
    const panel = () => within(screen.getByRole('region', { name: 'Draft Sales' }));
    expect(panel().getByText(NO_DRAFTS_TEXT)).toBeTruthy();

    const drafts = Array.from({ length: 7 }, (_, i) => ({
      id: `d${i}`,
      label: `Cart ${i}`,
      createdAt: '2026-12-16T09:30:00.000Z',
      cart: [{ sellingPrice: 1000, quantity: 2, discount: i === 0 ? 'x' : 500 }],
    }));
    act(() => useTestDrafts.setState({ drafts }));
    expect(
      panel()
        .getAllByText(/^Cart \d$/)
        .map((e) => e.textContent),
    ).toEqual(['Cart 0', 'Cart 1', 'Cart 2', 'Cart 3', 'Cart 4']);
    expect(panel().getByText(/^₦2,000 · /)).toBeTruthy();
    expect(panel().getAllByText(/^₦1,500 · /)).toHaveLength(4);
    expect(panel().getByText('+2 more in POS')).toBeTruthy();

    fireEvent.click(panel().getByText('Open POS →'));
    expect(openTab).toHaveBeenCalledWith('pos');
    expect(dashboardRequests()).toHaveLength(1);
  });
});
