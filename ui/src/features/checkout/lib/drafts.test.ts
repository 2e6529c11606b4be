import { afterEach, describe, expect, it } from 'vitest';
import { POS_DRAFTS_KEY, usePosDraftsStore } from '../pos-drafts-store';
import type { CartLine } from './cart';
import type { Transaction } from './checkout';
import { draftLabel, draftOf, transactionFromDraft } from './drafts';

const oneLine: CartLine[] = [
  {
    key: 'i1-piece',
    itemId: 'i1',
    name: 'Milo',
    packageType: 'piece',
    sellingPrice: 150,
    quantity: 2,
    discount: 0,
    availableQty: 0,
  },
];

const fresh: Transaction = {
  branchId: 'b1',
  cart: [],
  customerMode: 'walkin',
  selectedCustomer: null,
  customerName: '',
  customerPhone: '',
  customerEmail: '',
  saveAsCustomer: false,
  globalDiscount: 0,
  paymentMethod: 'CASH',
  splitCash: 0,
  splitBank: 0,
  amountReceived: 0,
};

describe('draft labels', () => {
  it.each([
    [null, '', 1, 'Walk-in — 1 item'],
    [null, '  ', 3, 'Walk-in — 3 items'],
    [null, 'Tunde', 0, 'Tunde — 0 items'],
    [{ name: 'Ngozi' }, 'Tunde', 2, 'Ngozi — 2 items'],
    [{ name: '' }, 'Tunde', 2, 'Tunde — 2 items'],
  ])('customer %j, typed %j, %s lines: %s', (selected, typed, count, expected) => {
    expect(draftLabel(selected, typed, count)).toBe(expected);
  });
});

describe('a draft of the transaction', () => {
  it('has a draft id with 6 base-36 characters and equal saving times', () => {
    const draft = draftOf({ ...fresh, cart: oneLine }, new Date('2025-03-01T10:00:00.000Z'));
    expect(draft.id).toMatch(/^draft-1740823200000-[0-9a-z]{6}$/);
    expect(draft.createdAt).toBe('2025-03-01T10:00:00.000Z');
    expect(draft.updatedAt).toBe(draft.createdAt);
    expect(draft.label).toBe('Walk-in — 1 item');
  });

  it('loading fills what an older draft lacks and keeps the branch when it has none', () => {
    const loaded = transactionFromDraft(
      { cart: oneLine, branchId: '', paymentMethod: 'BOGUS' as never },
      {
        ...fresh,
        branchId: 'b7',
      },
    );
    expect(loaded).toEqual({ ...fresh, branchId: 'b7', cart: oneLine });
  });

  it('loading puts back what was typed', () => {
    const typed: Transaction = {
      ...fresh,
      branchId: 'b2',
      cart: oneLine,
      customerMode: 'existing',
      selectedCustomer: { _id: 'c1', name: 'Ngozi' },
      customerName: 'x',
      globalDiscount: '20',
      paymentMethod: 'SPLIT',
      splitCash: '100',
      splitBank: '180',
    };
    expect(transactionFromDraft(draftOf(typed), fresh)).toEqual(typed);
  });
});

describe('the drafts store', () => {
  afterEach(() => usePosDraftsStore.getState().clearAllDrafts());

  it('keeps drafts newest first, persisted as { state: { drafts }, version: 0 }', () => {
    const store = usePosDraftsStore.getState();
    const first = store.saveDraft(draftOf({ ...fresh, cart: oneLine }));
    const second = store.saveDraft(draftOf({ ...fresh, customerName: 'Tunde', cart: oneLine }));
    expect(usePosDraftsStore.getState().drafts.map((d) => d.id)).toEqual([second, first]);
    const stored = JSON.parse(localStorage.getItem(POS_DRAFTS_KEY)!);
    expect(stored.version).toBe(0);
    expect(stored.state.drafts.map((d: { label: string }) => d.label)).toEqual([
      'Tunde — 1 item',
      'Walk-in — 1 item',
    ]);
    expect(usePosDraftsStore.getState().getDraft(first)?.label).toBe('Walk-in — 1 item');
    usePosDraftsStore.getState().removeDraft(first);
    expect(usePosDraftsStore.getState().drafts.map((d) => d.id)).toEqual([second]);
  });

  it('a draft that cannot be stored is not kept in memory either', () => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key: string, value: string) {
      if (key === POS_DRAFTS_KEY) throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
    try {
      expect(() =>
        usePosDraftsStore.getState().saveDraft(draftOf({ ...fresh, cart: oneLine })),
      ).toThrow();
    } finally {
      Storage.prototype.setItem = setItem;
    }
    expect(usePosDraftsStore.getState().drafts).toEqual([]);
  });
});
