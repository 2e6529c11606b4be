import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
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
import CustomerDetailPage, { HISTORY_LOAD_FAILED_TEXT } from './customer-detail-page';

let failing: string | null = null;
let customerAnswer: StubAnswer;

const sale = (n: number) => ({
  _id: `65f0c2a1b3d4e5f6a7b8c9${String(n).padStart(2, '0')}`,
  createdAt: '2024-02-10T10:00:00.000Z',
  items: [{ itemId: { _id: 'i1', name: 'Rice' } }, { name: 'Oil' }, { name: 'Sugar' }],
  paymentMethod: 'bank',
  totalAmount: 4500 + n,
});

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (failing && path!.endsWith(failing)) return { status: 500, body: {} };
  if (path === '/customers/c100') return customerAnswer;
  if (path === '/customers/c100/summary')
    return {
      status: 200,
      body: {
        totalPurchases: params.get('startDate') ? 2 : 11,
        totalSpent: 52000.5,
        avgOrderValue: 4727.32,
        lastPurchaseDate: '2024-02-10T10:00:00.000Z',
      },
    };
  if (path === '/customers/c100/top-products')
    return {
      status: 200,
      body: [
        { itemId: 'i1', name: 'Rice', totalQuantity: 2.5, salesCount: 2, totalAmountSpent: 9000 },
      ],
    };
  if (path === '/customers/c100/sales') {
    const page = Number(params.get('page'));
    const limit = Number(params.get('limit'));
    return {
      status: 200,
      body: {
        data: [sale(page)],
        meta: { total: 21, page, limit, lastPage: Math.ceil(21 / limit) },
      },
    };
  }
  return { status: 404, body: { message: 'no route' } };
}

let service: StubService;
beforeAll(async () => {
  service = await startStubService(handle);
});
afterAll(() => service.close());
beforeEach(() => {
  failing = null;
  customerAnswer = {
    status: 200,
    body: { _id: 'c100', name: 'Ada Obi', phone: '0803', city: 'Ikeja', status: 'INACTIVE' },
  };
  service.requests.length = 0;
  pointApiClientAt(service.baseURL);
  signIn();
  useToastStore.setState({ toasts: [] });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const props = {
  tabId: 'customer_detail:c100',
  params: { customerId: 'c100', customerName: 'Ada' },
};
const cardValue = (label: string) => screen.getByText(label).nextElementSibling!.textContent;
const historyQueries = (suffix: string) =>
  service.requests
    .filter((r) => r.path.split('?')[0] === `/customers/c100/${suffix}`)
    .map((r) => Object.fromEntries(new URLSearchParams(r.path.split('?')[1] ?? '')));

describe('Customer detail page', () => {
  it('shows the customer, the summary, the top products and the sales', async () => {
    const openTab = vi.fn();
    render(<CustomerDetailPage {...props} openTab={openTab} />);
    await screen.findByText('Ada Obi');
    expect(screen.getByText('INACTIVE').className).toBe('badge badge-warning');
    expect(screen.getByText('0803')).toBeTruthy();
    expect(screen.getByText('Ikeja')).toBeTruthy();
    await screen.findByText('Top Products Purchased');
    expect(cardValue('Total Purchases')).toBe('11');
    expect(cardValue('Total Spent')).toBe('₦52,000.5');
    expect(cardValue('Last Purchase')).toBe(
      new Date('2024-02-10T10:00:00.000Z').toLocaleDateString(),
    );
    expect(screen.getByText('2.5 units · 2 orders')).toBeTruthy();

    const row = screen.getByText('Rice +2 more').closest('tr')!;
    expect(screen.getByText('Rice +2 more').getAttribute('title')).toBe('Rice, Oil, Sugar');
    expect([...row.cells].slice(1, 5).map((c) => c.textContent)).toEqual([
      'A7B8C901',
      'Rice +2 more',
      'Bank',
      '₦4,501',
    ]);
    fireEvent.click(screen.getByText('View Order'));
    expect(openTab).toHaveBeenCalledWith('sale_detail:65f0c2a1b3d4e5f6a7b8c901', {
      title: 'Order',
      params: { saleId: '65f0c2a1b3d4e5f6a7b8c901' },
    });
    fireEvent.click(screen.getByText('Back'));
    expect(openTab).toHaveBeenCalledWith('customers');
    expect(historyQueries('top-products')).toEqual([{ limit: '5' }]);
  });

  it('asks for the chosen period and goes back to the first page of sales', async () => {
    render(<CustomerDetailPage {...props} />);
    await screen.findByText('Rice +2 more');
    fireEvent.click(screen.getByText('2'));
    await screen.findByText('A7B8C902');
    expect(historyQueries('sales').at(-1)).toEqual({ page: '2', limit: '10' });

    fireEvent.change(screen.getByLabelText('Period'), { target: { value: 'month' } });
    // Choosing the mode alone changes nothing: its month is not set yet.
    expect(historyQueries('summary')).toHaveLength(2);
    fireEvent.change(screen.getByLabelText('Month'), { target: { value: '2024-02' } });
    await screen.findByText('A7B8C901');
    const period = { startDate: '2024-02-01', endDate: '2024-02-29' };
    expect(historyQueries('sales').at(-1)).toEqual({ ...period, page: '1', limit: '10' });
    expect(historyQueries('summary').at(-1)).toEqual(period);
    expect(historyQueries('top-products').at(-1)).toEqual({ ...period, limit: '5' });
    expect(cardValue('Total Purchases')).toBe('2');
  });

  it('keeps what it showed when part of the history fails, and names the tab without a record', async () => {
    customerAnswer = { status: 404, body: { message: 'Customer not found' } };
    render(<CustomerDetailPage {...props} />);
    await screen.findByText('Rice +2 more');
    expect(screen.getByText('Ada')).toBeTruthy();
    expect(screen.queryByText('ACTIVE')).toBeNull();

    failing = '/top-products';
    fireEvent.change(screen.getByLabelText('Period'), { target: { value: 'date' } });
    fireEvent.change(screen.getByLabelText('Date'), { target: { value: '2024-02-10' } });
    await waitFor(() =>
      expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual([
        HISTORY_LOAD_FAILED_TEXT,
      ]),
    );
    expect(screen.getByText('Rice +2 more')).toBeTruthy();
    expect(cardValue('Total Purchases')).toBe('11');
  });
});
