import { describe, expect, it } from 'vitest';
import { queuedEntry } from '../test-support/outbox-entries';
import { pendingCounts, pendingSyncText } from './pending-sync';

describe('pending-sync text', () => {
  it.each([
    [0, 0, 0, 'All Synced'],
    [1, 0, 0, 'Pending Sync: 1 Sale'],
    [1, 0, 2, 'Pending Sync: 1 Sale, 2 Items'],
    [2, 1, 3, 'Pending Sync: 2 Sales, 1 Inventory, 3 Items'],
    [0, 4, 1, 'Pending Sync: 4 Inventory, 1 Item'],
    [0, 0, 1, 'Pending Sync: 1 Item'],
  ])('%i sales, %i inventory, %i other → %s', (sales, inventory, other, text) => {
    expect(
      pendingSyncText({ sales, counted: [{ label: 'Inventory', count: inventory }], other }),
    ).toBe(text);
  });

  it('counts inventory changes apart from every other feature', () => {
    const kinds = ['sale', 'inventory', 'expenses', 'sale', 'debtors', 'fashion'];
    expect(pendingCounts(kinds.map((kind, i) => queuedEntry(kind, i)))).toEqual({
      sales: 2,
      counted: [{ label: 'Inventory', count: 1 }],
      other: 3,
    });
  });
});
