import { describe, expect, it } from 'vitest';
import type { QueuedMutation } from './mutation-queue';
import { overlayRows, type OverlayRow } from './queue-overlay';

let n = 0;
function change(
  m: Partial<QueuedMutation> & Pick<QueuedMutation, 'feature' | 'operation'>,
): QueuedMutation {
  n += 1;
  return {
    method: 'PATCH',
    path: '/x',
    displaySnapshot: {},
    localId: `offline-mutation-${n}-abcdef`,
    createdAt: '2024-05-01T00:00:00.000Z',
    idempotencyKey: `k${n}`,
    ...m,
  };
}

const rowA = { _id: 'A', name: 'Rice', totalQuantity: 10 };
const rowB = { _id: 'B', name: 'Beans', totalQuantity: 4 };
const rowC = { id: 'C', name: 'Salt', totalQuantity: 2 };
const rows: OverlayRow[] = [rowA, rowB, rowC];

const names = (list: OverlayRow[]) =>
  list.map((r) => `${String(r.name)}${r._pendingSync ? '*' : ''}`);

describe('queue overlay', () => {
  it.each<{ name: string; queued: QueuedMutation[]; expected: string[] }>([
    { name: 'no changes: rows unchanged', queued: [], expected: ['Rice', 'Beans', 'Salt'] },
    {
      name: 'create, update of A and delete of B',
      queued: [
        change({
          feature: 'inventory',
          operation: 'create',
          displaySnapshot: { _id: 'offline-item-1', name: 'Oil' },
        }),
        change({
          feature: 'inventory',
          operation: 'update',
          entityId: 'A',
          displaySnapshot: { ...rowA, name: 'Rice 50kg' },
        }),
        change({ feature: 'inventory', operation: 'delete', entityId: 'B', displaySnapshot: rowB }),
      ],
      expected: ['Oil*', 'Rice 50kg*', 'Salt'],
    },
    {
      name: 'creates come first in queue order',
      queued: [
        change({ feature: 'inventory', operation: 'create', displaySnapshot: { name: 'First' } }),
        change({ feature: 'inventory', operation: 'create', displaySnapshot: { name: 'Second' } }),
      ],
      expected: ['First*', 'Second*', 'Rice', 'Beans', 'Salt'],
    },
    {
      name: 'the last queued snapshot of a record wins',
      queued: [
        change({
          feature: 'inventory',
          operation: 'adjustStock',
          entityId: 'A',
          displaySnapshot: { name: 'Rice 12' },
        }),
        change({
          feature: 'inventory',
          operation: 'update',
          entityId: 'A',
          displaySnapshot: { name: 'Rice 15' },
        }),
      ],
      expected: ['Rice 15*', 'Beans', 'Salt'],
    },
    {
      name: 'rows that carry `id` instead of `_id` are matched too',
      queued: [change({ feature: 'inventory', operation: 'delete', entityId: 'C' })],
      expected: ['Rice', 'Beans'],
    },
    {
      name: 'changes of another feature are ignored',
      queued: [change({ feature: 'expenses', operation: 'delete', entityId: 'A' })],
      expected: ['Rice', 'Beans', 'Salt'],
    },
  ])('$name', ({ queued, expected }) => {
    expect(names(overlayRows(rows, queued, 'inventory'))).toEqual(expected);
  });

  it('lays the snapshot over the row, keeping members the snapshot lacks', () => {
    const [row] = overlayRows(
      [{ _id: 'A', name: 'Rice', sku: 'R-1' }],
      [
        change({
          feature: 'inventory',
          operation: 'adjustStock',
          entityId: 'A',
          displaySnapshot: { totalQuantity: 7 },
        }),
      ],
      'inventory',
    );
    expect(row).toEqual({
      _id: 'A',
      name: 'Rice',
      sku: 'R-1',
      totalQuantity: 7,
      _pendingSync: true,
    });
  });

  it('shows the second of two repayments of one debt', () => {
    const debt = { _id: 'D', type: 'RECEIVABLE', paidAmount: 0, remainingAmount: 1000 };
    const out = overlayRows(
      [debt],
      [
        change({
          feature: 'debtors',
          operation: 'repay',
          entityId: 'D',
          displaySnapshot: { ...debt, paidAmount: 300, remainingAmount: 700 },
        }),
        change({
          feature: 'debtors',
          operation: 'repay',
          entityId: 'D',
          displaySnapshot: { ...debt, paidAmount: 500, remainingAmount: 500 },
        }),
      ],
      'debtors',
      'RECEIVABLE',
    );
    expect(out).toEqual([{ ...debt, paidAmount: 500, remainingAmount: 500, _pendingSync: true }]);
  });

  it.each([
    ['RECEIVABLE', ['own*', 'untyped*', 'Owed to us']],
    ['PAYABLE', ['other*', 'untyped*', 'Owed to us']],
  ] as const)('the %s ledger shows only its own and untyped changes', (type, expected) => {
    const queued = [
      change({
        feature: 'debtors',
        operation: 'create',
        displaySnapshot: { name: 'own', type: 'RECEIVABLE' },
      }),
      change({
        feature: 'debtors',
        operation: 'create',
        displaySnapshot: { name: 'other', type: 'PAYABLE' },
      }),
      change({ feature: 'debtors', operation: 'create', displaySnapshot: { name: 'untyped' } }),
    ];
    const out = overlayRows([{ _id: 'D', name: 'Owed to us' }], queued, 'debtors', type);
    expect(names(out)).toEqual(expected);
  });

  it('does not treat a delete of another ledger as hiding the row', () => {
    const out = overlayRows(
      [{ _id: 'D', name: 'Owed to us' }],
      [
        change({
          feature: 'debtors',
          operation: 'delete',
          entityId: 'D',
          displaySnapshot: { type: 'PAYABLE' },
        }),
      ],
      'debtors',
      'RECEIVABLE',
    );
    expect(names(out)).toEqual(['Owed to us']);
  });
});
