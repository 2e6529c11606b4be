import { describe, expect, it } from 'vitest';
import type { Sale } from '@/core/records/sales/sale';
import type { QueuedSale } from '@/offline/queues/offline-sales-queue';
import { EMPTY_STATS } from './day-figures';
import { queuedRow, rowsForTab, saleRow, showingRange, tabCounts } from './history-rows';
import { balanceDue, debtIdOf, repaymentEntries, repaymentsTitle } from './repayments';

const page: Sale[] = [
  { _id: 's1', paymentMethod: 'cash' },
  { _id: 's2', paymentMethod: 'debt' },
  { _id: 's3', paymentMethod: 'PARTIAL' },
  { _id: 's4', paymentMethod: 'DEBT' },
  { _id: 's5' },
];

describe('sales history rows', () => {
  it.each<[Parameters<typeof rowsForTab>[1], string[]]>([
    ['ALL', ['s1', 's2', 's3', 's4', 's5']],
    ['DEBTOR', ['s2', 's4']],
    ['PARTIAL', ['s3']],
  ])('the %s tab keeps %j of the page', (tab, ids) => {
    expect(rowsForTab(page, tab).map((s) => s._id)).toEqual(ids);
  });

  it.each<[{ page: number; limit: number }, number, [number, number]]>([
    [{ page: 2, limit: 20 }, 7, [21, 27]],
    [{ page: 1, limit: 20 }, 20, [1, 20]],
    [{ page: 3, limit: 10 }, 0, [0, 20]],
  ])('page %j with %s rows shown reads %j', (m, shown, [first, last]) => {
    expect(showingRange({ total: 47, lastPage: 3, ...m }, shown)).toEqual({ first, last });
  });

  it('counts all sales from the total, or the page when the total is 0, and the others from the overall stats', () => {
    const debtor = { ...EMPTY_STATS, overall: { count: 9, totalAmount: 0, remainingAmount: 0 } };
    const meta = { total: 0, page: 1, lastPage: 1, limit: 20 };
    expect(tabCounts(meta, 5, debtor, EMPTY_STATS)).toEqual({ ALL: 5, DEBTOR: 9, PARTIAL: 0 });
    expect(tabCounts({ ...meta, total: 120 }, 5, debtor, EMPTY_STATS).ALL).toBe(120);
  });

  it('shows a sale with its customer, balance and repayments link', () => {
    const row = saleRow({
      _id: 'abc',
      invoiceNo: 'INV-0007',
      customerName: 'Ada Obi',
      customerPhone: '0803',
      items: [{}, {}, {}],
      totalAmount: 5000,
      balanceAmount: 1500,
      paymentMethod: 'partial',
      debtId: { _id: 'd1', history: [{ amount: 500 }, { amount: 1000 }] },
    });
    expect(row).toMatchObject({
      invoice: 'INV-0007',
      customer: 'Ada Obi · 0803',
      items: '3 item(s)',
      total: 5000,
      balance: 1500,
      payment: 'Partial',
      repayments: 2,
    });
  });

  it.each<[string, Sale, number | null]>([
    ['a debt given by id only counts 0', { paymentMethod: 'debt', debtId: 'd9' }, 0],
    ['a part payment without a debt record', { paymentMethod: 'partial' }, 0],
    ['a linked debt on another method', { paymentMethod: 'cash', debtId: 'd9' }, 0],
    ['a cash sale has no link', { paymentMethod: 'cash' }, null],
  ])('%s', (_, sale, expected) => {
    expect(saleRow(sale).repayments).toBe(expected);
  });

  it.each<[string, Sale, string, string]>([
    ['a cash sale', { paymentMethod: 'cash', totalAmount: 900 }, 'Completed', 'badge-success'],
    [
      'a debt still owed, though the service says completed',
      { paymentMethod: 'debt', status: 'Completed', balanceAmount: 4000 },
      'Owing',
      'badge-danger',
    ],
    [
      'a part payment with a balance',
      { paymentMethod: 'partial', balanceAmount: 1500 },
      'Part-paid',
      'badge-warning',
    ],
    [
      'a part payment whose loaded debt is repaid, over a stale balance',
      { paymentMethod: 'partial', balanceAmount: 1500, debtId: { _id: 'd', remainingAmount: 0 } },
      'Paid off',
      'badge-success',
    ],
    [
      'a debt whose loaded debt still has a remainder',
      { paymentMethod: 'debt', balanceAmount: 0, debtId: { _id: 'd', remainingAmount: 250 } },
      'Owing',
      'badge-danger',
    ],
    [
      'a cancelled sale',
      { paymentMethod: 'debt', status: 'Cancelled', balanceAmount: 10 },
      'Cancelled',
      'badge-danger',
    ],
    ['a pending sale', { paymentMethod: 'cash', status: 'Pending' }, 'Pending', 'badge-warning'],
  ])('shows %s in its real state', (_, sale, text, tone) => {
    expect(saleRow(sale).state).toEqual({ text, className: `badge ${tone}` });
  });

  it.each<[string, Sale, string]>([
    [
      'a split sale sent as bank',
      { paymentMethod: 'bank', isSplitPayment: true },
      'Split (Cash + Bank)',
    ],
    ['a bank sale', { paymentMethod: 'bank', isSplitPayment: false }, 'Bank'],
    ['a part payment', { paymentMethod: 'partial' }, 'Partial'],
  ])('names the payment of %s', (_, sale, label) => {
    expect(saleRow(sale).payment).toBe(label);
  });

  it('falls back to the id, a walk-in customer and no item count', () => {
    expect(saleRow({ _id: 'x1' })).toMatchObject({
      invoice: 'x1',
      customer: 'Walk-in Customer',
      items: '',
      total: 0,
      balance: 0,
    });
  });

  it('totals a queued sale in kobo from its lines, less line discounts only', () => {
    const entry: QueuedSale = {
      tempId: 'PENDING-1700000000000',
      createdAt: '2024-05-01T10:00:00.000Z',
      idempotencyKey: 'k',
      payload: {
        paymentMethod: 'bank',
        globalDiscount: 100,
        items: [
          { itemId: 'a', quantity: 1.25, sellingPrice: 12000.1, discount: 500 },
          { itemId: 'b', quantity: 3, sellingPrice: 0.1, discount: 0 },
          { itemId: 'c', quantity: 0.25, sellingPrice: 0.2 },
        ],
      },
    };
    // 15000.125 → 15000.13, + 0.30, + 0.05, − 500
    expect(queuedRow(entry)).toMatchObject({
      tempId: 'PENDING-1700000000000',
      customer: 'Walk-in Customer',
      items: '3 items',
      total: 14500.48,
      payment: 'Bank',
    });
  });
});

describe('repayments', () => {
  const expanded: Sale = {
    _id: 's1',
    balanceAmount: 700,
    debtId: { _id: 'd1', remainingAmount: 400, history: [{ amount: 300, note: 'cash' }] },
  };

  it.each<[Sale, string | undefined]>([
    [expanded, 'd1'],
    [{ debtId: 'd2' }, 'd2'],
    [{ debtId: { history: [] } }, undefined],
    [{}, undefined],
  ])('asks for the debt of %j by %s', (sale, id) => {
    expect(debtIdOf(sale)).toBe(id);
  });

  it('shows the loaded debt, else the sale, and keeps a balance of 0', () => {
    expect(balanceDue({ remainingAmount: 0 }, expanded)).toBe(0);
    expect(balanceDue({}, expanded)).toBe(700);
    expect(balanceDue(null, {})).toBe(0);
    expect(repaymentEntries({ history: [{ amount: 50 }] }, expanded)).toEqual([{ amount: 50 }]);
    // A debt that failed to load (or came without history) falls back to the sale's own.
    expect(repaymentEntries(null, expanded)).toEqual([{ amount: 300, note: 'cash' }]);
    expect(repaymentEntries({}, { debtId: 'd2' })).toEqual([]);
  });

  it('titles the dialog with the invoice number, else the id', () => {
    expect(repaymentsTitle({ _id: 'a1', invoiceNo: 'INV-9' })).toBe('Repayments — INV-9');
    expect(repaymentsTitle({ _id: 'a1' })).toBe('Repayments — a1');
  });
});
