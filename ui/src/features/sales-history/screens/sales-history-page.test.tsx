import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import type { Sale } from '@/core/records/sales/sale';
import { salesCacheKey } from '../lib/sales-cache-key';
import { writeCache } from '@/offline/cache/local-cache';
import { OFFLINE_BANNER_TEXT } from '@/offline/cache/offline-banner';
import { resetOutbox, useOutboxStore } from '@/offline/outbox/outbox';
import { SALE_KIND, type QueuedSale } from '@/offline/queues/offline-sales-queue';
import { queuedEntry } from '@/offline/test-support/outbox-entries';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  unreachableBaseURL,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import SalesHistoryPage, { EMPTY_TEXT, LOAD_FAILED_TEXT } from './sales-history-page';

// A stand-in for the service's sales routes with one fixed page of answers;
// the real routes are tested in the service.
let salesAnswer: Record<string, unknown>;
let debtAnswer: StubAnswer;

const stats = (today: number, weekly: number, overall: number, owed: number) => ({
  today: { count: today, totalAmount: 0, remainingAmount: owed / 4 },
  weekly: { count: weekly, totalAmount: 0, remainingAmount: owed / 2 },
  overall: { count: overall, totalAmount: 0, remainingAmount: owed },
});

const cashSale: Sale = {
  _id: 's1',
  invoiceNo: 'INV-0001',
  createdAt: '2024-05-01T09:00:00.000Z',
  customerName: 'Ada Obi',
  customerPhone: '0803',
  items: [{ name: 'Rice', quantity: 2, sellingPrice: 2500 }],
  totalAmount: 5000,
  paymentMethod: 'cash',
  status: 'Completed',
};
const debtSale: Sale = {
  _id: 's2',
  invoiceNo: 'INV-0002',
  createdAt: '2024-05-01T10:00:00.000Z',
  items: [{ name: 'Oil', quantity: 1, sellingPrice: 3000 }],
  totalAmount: 3000,
  balanceAmount: 2000,
  paymentMethod: 'debt',
  debtId: 'd1',
};

function handle(req: RecordedRequest): StubAnswer {
  const [path] = req.path.split('?');
  if (path === '/branches')
    return { status: 200, body: { data: [{ _id: 'b1', branchName: 'Ikeja' }] } };
  if (path === '/categories/business') return { status: 200, body: [{ _id: 'c1', name: 'Food' }] };
  if (path === '/sales') return { status: 200, body: salesAnswer };
  if (path === '/debts/d1') return debtAnswer;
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
  salesAnswer = {
    data: [cashSale, debtSale],
    meta: { total: 2, page: 1, lastPage: 1, limit: 20 },
    todayRevenue: 8000,
    todayCashRevenue: 5000,
    todayBankRevenue: 0,
    todayTransactions: 3,
    todayPartialRemaining: 0,
    todayDebtorAmount: 2000,
    debtorStats: stats(1, 2, 7, 8000),
    partialStats: stats(0, 1, 4, 1200),
  };
  debtAnswer = {
    status: 200,
    body: {
      data: {
        _id: 'd1',
        remainingAmount: 1500,
        history: [
          {
            amount: 500,
            date: '2024-05-02T12:00:00.000Z',
            note: 'first part',
            recordedByName: 'Bola',
          },
        ],
      },
    },
  };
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
const salesQueries = () =>
  service.requests
    .filter((r) => r.path.startsWith('/sales'))
    .map((r) => Object.fromEntries(new URLSearchParams(r.path.split('?')[1] ?? '')));
const card = (label: string) => screen.getByText(label).nextElementSibling!.textContent;
const rowOf = (text: string) => screen.getByText(text).closest('tr')!;

async function openPage(props: Parameters<typeof SalesHistoryPage>[0] = {}) {
  render(<SalesHistoryPage {...props} />);
  await screen.findByText('INV-0001');
}

describe('Sales history page', () => {
  it('shows the day figures, the sales and the counts of each view', async () => {
    await openPage();
    expect(card('Today Cash Revenue')).toBe('₦5,000');
    expect(card('Today Total Revenue')).toBe('₦8,000');
    expect(card('Today Transactions')).toBe('3');
    expect(card('Avg Order (Today)')).toBe('₦2,667');
    expect(card('Today Debtor Amount')).toBe('₦2,000');
    expect(screen.getByText('All Sales (2)')).toBeTruthy();
    expect(screen.getByText('Debtor Sales (7)')).toBeTruthy();
    expect(screen.getByText('Partial Sales (4)')).toBeTruthy();

    const cash = rowOf('INV-0001');
    expect(cash.textContent).toContain('Ada Obi · 0803');
    expect(cash.textContent).toContain('1 item(s)');
    expect(within(cash).queryByText(/Repayments/)).toBeNull();
    const debt = rowOf('INV-0002');
    expect(debt.textContent).toContain('Walk-in Customer');
    expect(within(debt).getByText('Bal: ₦2,000')).toBeTruthy();
    expect(within(debt).getByText('Repayments (0)')).toBeTruthy();
    expect(screen.getByText('Showing 1–2 of 2')).toBeTruthy();
    expect(salesQueries()[0]).toEqual({ page: '1', limit: '20' });
  });

  it('narrows the page to debt sales with the debtor figures, and keeps the count when none are left', async () => {
    await openPage();
    fireEvent.click(screen.getByText('Debtor Sales (7)'));
    expect(screen.queryByText('INV-0001')).toBeNull();
    expect(screen.getByText('INV-0002')).toBeTruthy();
    expect(screen.getByText('Overall Debtor').parentElement!.textContent).toBe(
      'Overall Debtor7 sales₦8,000 unpaid',
    );
    expect(screen.getByText('Showing 1–1 of 2')).toBeTruthy();

    fireEvent.click(screen.getByText('Partial Sales (4)'));
    expect(screen.getByText('Weekly Partial').parentElement!.textContent).toBe(
      'Weekly Partial1 sales₦600 balance',
    );
    // No part payments on this page: an empty table, not the empty-list text.
    expect(screen.getByText('Transaction ID')).toBeTruthy();
    expect(screen.queryByText('INV-0002')).toBeNull();
    expect(screen.queryByText(EMPTY_TEXT)).toBeNull();
  });

  it('loads the repayments of a debt given by id', async () => {
    await openPage();
    fireEvent.click(within(rowOf('INV-0002')).getByText('Repayments (0)'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Repayments — INV-0002')).toBeTruthy();
    expect(within(dialog).getByText('Loading repayment history…')).toBeTruthy();
    await within(dialog).findByText('first part');
    expect(within(dialog).getByText('₦1,500')).toBeTruthy();
    expect(within(dialog).getByText('₦500')).toBeTruthy();
    expect(within(dialog).getByText('By Bola')).toBeTruthy();
  });

  it('keeps the sale’s own balance when its debt cannot be read', async () => {
    debtAnswer = { status: 404, body: { message: 'Debt not found' } };
    await openPage();
    fireEvent.click(within(rowOf('INV-0002')).getByText('Repayments (0)'));
    const dialog = screen.getByRole('dialog');
    await within(dialog).findByText('No repayment entries logged yet.');
    expect(within(dialog).getByText('₦2,000')).toBeTruthy();
  });

  it.each(['the Close button', 'Escape'])('closes the repayments dialog with %s', async (how) => {
    await openPage();
    fireEvent.click(within(rowOf('INV-0002')).getByText('Repayments (0)'));
    const dialog = screen.getByRole('dialog');
    await within(dialog).findByText('first part');
    if (how === 'Escape') fireEvent.keyDown(window, { key: 'Escape' });
    else fireEvent.click(within(dialog).getByText('Close'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('opens the order details tab of a sale', async () => {
    const openTab = vi.fn();
    await openPage({ openTab });
    fireEvent.click(within(rowOf('INV-0002')).getByText('Details'));
    expect(openTab).toHaveBeenCalledWith('sale_detail:s2', {
      title: 'INV-0002',
      params: { saleId: 's2' },
    });
  });

  it('lists queued sales on top, even over an empty page, and drops them when the queue empties', async () => {
    salesAnswer = { data: [], meta: { total: 0, page: 1, lastPage: 1, limit: 20 } };
    const queued: QueuedSale = {
      tempId: 'PENDING-1714550400000',
      createdAt: '2024-05-01T08:00:00.000Z',
      idempotencyKey: 'k1',
      payload: {
        paymentMethod: 'bank',
        customerName: 'Chidi',
        items: [
          { itemId: 'a', quantity: 1.25, sellingPrice: 12000, discount: 500 },
          { itemId: 'b', quantity: 3, sellingPrice: 150, discount: 0 },
        ],
      },
    };
    useOutboxStore.setState({
      entries: [
        queuedEntry(SALE_KIND, 0, {
          id: queued.tempId,
          body: queued.payload,
          createdAt: queued.createdAt,
          idempotencyKey: queued.idempotencyKey,
        }),
      ],
    });
    render(<SalesHistoryPage />);
    await waitFor(() => expect(salesQueries()).toHaveLength(1));
    const row = (await screen.findByText('PENDING-1714550400000')).closest('tr')!;
    expect(row.textContent).toContain('Chidi');
    expect(row.textContent).toContain('2 items');
    expect(row.textContent).toContain('₦14,950');
    expect(within(row).getByText('Pending Sync')).toBeTruthy();
    expect(screen.queryByText(EMPTY_TEXT)).toBeNull();
    expect(screen.getByText(/1 sale\(s\) awaiting sync/)).toBeTruthy();

    act(() => useOutboxStore.setState({ entries: [] }));
    expect(screen.queryByText('PENDING-1714550400000')).toBeNull();
    expect(screen.queryByText(/awaiting sync/)).toBeNull();
    expect(screen.getByText(EMPTY_TEXT)).toBeTruthy();
  });

  it('loads the list again when a replay pass has stored queued sales', async () => {
    await openPage();
    await waitFor(() => expect(salesQueries()).toHaveLength(1));
    const stored: Sale = { ...cashSale, _id: 's9', invoiceNo: 'INV-0009', customerName: 'Chidi' };
    salesAnswer = { ...salesAnswer, data: [stored, cashSale, debtSale] };

    act(() => useOutboxStore.setState({ entries: [], syncedAt: { [SALE_KIND]: Date.now() } }));
    expect(await screen.findByText('INV-0009')).toBeTruthy();
    expect(salesQueries()).toHaveLength(2);
  });

  it('sends month and year only once both are chosen, back on page 1', async () => {
    salesAnswer = { ...salesAnswer, meta: { total: 45, page: 1, lastPage: 3, limit: 20 } };
    await openPage();
    fireEvent.click(screen.getByText('Next'));
    await waitFor(() => expect(salesQueries().at(-1)).toEqual({ page: '2', limit: '20' }));

    fireEvent.change(screen.getByLabelText('Date filter'), { target: { value: 'month' } });
    fireEvent.change(screen.getByLabelText('Month'), { target: { value: '2' } });
    await waitFor(() => expect(salesQueries()).toHaveLength(3));
    expect(salesQueries().at(-1)).toEqual({ page: '1', limit: '20' });

    fireEvent.change(screen.getByLabelText('Year'), { target: { value: '2024' } });
    await waitFor(() =>
      expect(salesQueries().at(-1)).toEqual({ page: '1', limit: '20', month: '2', year: '2024' }),
    );
    fireEvent.click(screen.getByText('Clear filters'));
    await waitFor(() => expect(salesQueries().at(-1)).toEqual({ page: '1', limit: '20' }));
    // The month stays chosen for when the mode comes back.
    fireEvent.change(screen.getByLabelText('Date filter'), { target: { value: 'month' } });
    expect((screen.getByLabelText('Year') as HTMLInputElement).value).toBe('2024');
  });

  it('falls back to the snapshot of the exact query with every day figure when offline', async () => {
    writeCache(salesCacheKey({ page: 1, limit: 20 }), {
      data: [debtSale],
      meta: { total: 1, page: 1, lastPage: 1, limit: 20 },
      todayRevenue: 10000,
      todayCashRevenue: 4000,
      todayBankRevenue: 6000,
      todayTransactions: 4,
      todayPartialRemaining: 750,
      todayDebtorAmount: 2000,
      debtorStats: stats(1, 1, 3, 2000),
      partialStats: stats(0, 0, 0, 0),
    });
    pointApiClientAt(offlineURL);
    render(<SalesHistoryPage />);
    await screen.findByText('INV-0002');
    expect(screen.getByText(OFFLINE_BANNER_TEXT)).toBeTruthy();
    expect(
      [
        'Today Cash Revenue',
        'Today Bank Revenue',
        'Today Total Revenue',
        'Today Transactions',
        'Avg Order (Today)',
        'Today Partial Remaining',
        'Today Debtor Amount',
      ].map(card),
    ).toEqual(['₦4,000', '₦6,000', '₦10,000', '4', '₦2,500', '₦750', '₦2,000']);
    expect(screen.getByText('Debtor Sales (3)')).toBeTruthy();
  });

  it('says so when the list fails with an answer, without falling back', async () => {
    writeCache(salesCacheKey({ page: 1, limit: 20 }), { data: [debtSale], meta: {} });
    service.setHandler((req) =>
      req.path.startsWith('/sales') ? { status: 500, body: {} } : handle(req),
    );
    try {
      render(<SalesHistoryPage />);
      await waitFor(() => expect(toasts()).toEqual([LOAD_FAILED_TEXT]));
      expect(screen.queryByText('INV-0002')).toBeNull();
      expect(screen.queryByText(OFFLINE_BANNER_TEXT)).toBeNull();
    } finally {
      service.setHandler(handle);
    }
  });
});
