import { describe, expect, it } from 'vitest';
import type { QueuedMutation } from '@/offline/queues/mutation-queue';
import { overlayRows, type OverlayRow } from '@/offline/queues/queue-overlay';
import {
  addDebtSnapshot,
  createSnapshot,
  DEBT_WRITES,
  debtsCacheKey,
  entryBody,
  isOverdue,
  LEDGERS,
  loadFailedText,
  newDebtBody,
  newDebtForm,
  repaySnapshot,
  searchPlaceholder,
  statusBadge,
} from './debt-rules';

const NOW = new Date('2026-12-16T10:00:00Z');

describe('overdue marking', () => {
  it.each([
    ['due yesterday, unpaid', { status: 'UNPAID', dueDate: '2026-12-15' }, true],
    ['due yesterday, partly paid', { status: 'PARTIALLY_PAID', dueDate: '2026-12-15' }, true],
    ['due yesterday, paid', { status: 'PAID', dueDate: '2026-12-15' }, false],
    ['due tomorrow', { status: 'UNPAID', dueDate: '2026-12-17' }, false],
    ['no due date', { status: 'UNPAID' }, false],
    ['empty due date', { status: 'UNPAID', dueDate: '' }, false],
    ['unreadable due date', { status: 'UNPAID', dueDate: 'soon' }, false],
  ])('%s', (_name, debt, expected) => {
    expect(isOverdue(debt, NOW)).toBe(expected);
  });
});

describe('offline repayment snapshot', () => {
  const row = {
    _id: 'd1',
    amount: 5000,
    paidAmount: 1200,
    remainingAmount: 3800,
    status: 'PARTIALLY_PAID',
  };
  it.each([
    [
      'part of the rest',
      800.5,
      { paidAmount: 2000.5, remainingAmount: 2999.5, status: 'PARTIALLY_PAID' },
    ],
    ['exactly the rest', 3800, { paidAmount: 5000, remainingAmount: 0, status: 'PAID' }],
    [
      'more than the rest shows nothing owed',
      4000,
      { paidAmount: 5200, remainingAmount: 0, status: 'PAID' },
    ],
  ])('%s', (_name, amount, expected) => {
    expect(repaySnapshot(row, 'RECEIVABLE', amount)).toMatchObject({
      ...expected,
      type: 'RECEIVABLE',
    });
  });

  it('a row without figures counts them as 0', () => {
    expect(repaySnapshot({ _id: 'x' }, 'PAYABLE', 10)).toMatchObject({
      paidAmount: 10,
      remainingAmount: 0,
      status: 'PAID',
    });
  });
});

describe('offline add-more snapshot', () => {
  it.each([
    ['a paid record opens again', 'PAID', 'PARTIALLY_PAID'],
    ['an unpaid record stays unpaid', 'UNPAID', 'UNPAID'],
    ['a partly paid record stays so', 'PARTIALLY_PAID', 'PARTIALLY_PAID'],
  ])('%s', (_name, status, expected) => {
    const row = { _id: 'd', amount: 100.1, remainingAmount: 0.1, status };
    expect(addDebtSnapshot(row, 'PAYABLE', 0.2)).toMatchObject({
      amount: 100.3,
      remainingAmount: 0.3,
      status: expected,
      type: 'PAYABLE',
    });
  });
});

describe('bodies', () => {
  it.each([
    ['an empty note is left out', '', { amount: 1500, date: '2026-12-16' }],
    ['a note is sent', 'Cash', { amount: 1500, date: '2026-12-16', note: 'Cash' }],
  ])('%s', (_name, note, expected) => {
    const body = entryBody({ amount: '1500', date: '2026-12-16', note });
    expect(body).toStrictEqual(expected);
  });

  it('a new debt carries the page type and a numeric amount, without an empty note', () => {
    const form = {
      ...newDebtForm('2026-12-16'),
      partyName: 'Ada',
      amount: '250.5',
      dueDate: '2026-12-31',
    };
    const body = newDebtBody('PAYABLE', form);
    expect(body).toStrictEqual({
      type: 'PAYABLE',
      partyName: 'Ada',
      amount: 250.5,
      dateIncurred: '2026-12-16',
      dueDate: '2026-12-31',
    });
    expect(createSnapshot(body, 42)).toMatchObject({
      _id: 'offline-debt-42',
      paidAmount: 0,
      remainingAmount: 250.5,
      status: 'UNPAID',
    });
  });
});

describe('debtor and creditor queues', () => {
  let n = 0;
  const create = (display: Record<string, unknown>): QueuedMutation => ({
    feature: DEBT_WRITES,
    operation: 'create',
    method: 'POST',
    path: '/debts',
    displaySnapshot: display,
    localId: `offline-mutation-${++n}`,
    createdAt: '2026-12-16T00:00:00.000Z',
    idempotencyKey: `k${n}`,
  });
  const queued = [
    create({ _id: 'r', partyName: 'Customer', type: 'RECEIVABLE' }),
    create({ _id: 'p', partyName: 'Supplier', type: 'PAYABLE' }),
    create({ _id: 'u', partyName: 'Untyped' }),
  ];
  it.each([
    ['RECEIVABLE', ['Customer', 'Untyped']],
    ['PAYABLE', ['Supplier', 'Untyped']],
  ])('the %s ledger shows its own queued records', (type, parties) => {
    expect(overlayRows<OverlayRow>([], queued, DEBT_WRITES, type).map((r) => r.partyName)).toEqual(
      parties,
    );
  });
});

describe('page settings', () => {
  it.each([
    [
      'debtors',
      'debts:RECEIVABLE:UNPAID::1:20',
      'Failed to load debtors (accounts receivable).',
      'Search customers…',
    ],
    [
      'creditors',
      'debts:PAYABLE:::2:20',
      'Failed to load creditors (accounts payable).',
      'Search suppliers…',
    ],
  ] as const)('%s', (ledger, key, failure, placeholder) => {
    const s = LEDGERS[ledger];
    const status = ledger === 'debtors' ? 'UNPAID' : '';
    expect(debtsCacheKey(s.type, status, '', ledger === 'debtors' ? 1 : 2, 20)).toBe(key);
    expect(loadFailedText(s)).toBe(failure);
    expect(searchPlaceholder(s)).toBe(placeholder);
  });

  it.each([
    ['UNPAID', 'Unpaid', 'danger'],
    ['PARTIALLY_PAID', 'Partially Paid', 'warning'],
    ['PAID', 'Paid', 'success'],
    ['WRITTEN_OFF', 'WRITTEN_OFF', 'info'],
  ])('status %s', (status, label, badge) => {
    expect(statusBadge(status)).toMatchObject({ label, badge });
  });
});
