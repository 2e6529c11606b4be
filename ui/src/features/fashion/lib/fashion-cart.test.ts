import { describe, expect, it } from 'vitest';
import {
  balanceDue,
  cartTotal,
  lineAmount,
  pickItem,
  stepLine,
  typedAmount,
  type FashionCartLine,
} from './fashion-cart';
import type { FashionItem } from './fashion-types';

const lace: FashionItem = {
  _id: 'f1',
  name: 'Swiss lace',
  category: 'fabric',
  unit: 'yards',
  quantity: 2,
  buyingPrice: 800,
  sellingPrice: 1500,
};

function line(over: Partial<FashionCartLine>): FashionCartLine {
  return {
    inventoryId: 'f1',
    name: 'Swiss lace',
    category: 'fabric',
    unit: 'yards',
    buyingPrice: 0,
    sellingPrice: 1000,
    quantity: 1,
    discount: 0,
    maxQty: 10,
    ...over,
  };
}

function pickTimes(item: FashionItem, times: number): FashionCartLine[] {
  let lines: FashionCartLine[] = [];
  for (let i = 0; i < times; i++) lines = pickItem(lines, item);
  return lines;
}

describe('picking stock into the cart', () => {
  it.each([
    [lace, 1, 1],
    [lace, 2, 2],
    // 2 yards in stock, picked three times.
    [lace, 3, 2],
    [{ ...lace, quantity: 2.5 }, 3, 2.5],
    [{ ...lace, quantity: 10 }, 3, 3],
  ])('%# picking %o %i times gives a line of %d', (item, times, quantity) => {
    const lines = pickTimes(item, times);
    expect(lines).toHaveLength(1);
    expect(lines[0]!.quantity).toBe(quantity);
  });

  it('makes a line from the item: its id (or id), prices (0 when absent), stock as the cap', () => {
    const cap = { id: 'f9', name: 'Fila cap', category: 'caps', unit: 'pieces', quantity: 4 };
    expect(pickItem([], cap)).toEqual([
      {
        inventoryId: 'f9',
        name: 'Fila cap',
        category: 'caps',
        unit: 'pieces',
        buyingPrice: 0,
        sellingPrice: 0,
        quantity: 1,
        discount: 0,
        maxQty: 4,
      },
    ]);
    expect(pickItem(pickItem([], cap), lace).map((l) => l.inventoryId)).toEqual(['f9', 'f1']);
  });

  it.each([0, -1])('an item with %d in stock cannot be picked', (quantity) => {
    expect(pickItem([], { ...lace, quantity })).toEqual([]);
  });
});

describe('quarter steps', () => {
  it.each([
    [1.9, 2, 1, 2],
    [0.25, 2, -1, 0.25],
    [1, 2, 1, 1.25],
    [1, 2, -1, 0.75],
    [0.5, 2, -1, 0.25],
    [2, 2, 1, 2],
  ] as const)('%d with maxQty %d, step %d -> %d', (quantity, maxQty, direction, expected) => {
    expect(stepLine(line({ quantity, maxQty }), direction).quantity).toBe(expected);
  });
});

describe('amounts', () => {
  it.each([
    [line({ sellingPrice: 1500, quantity: 3, discount: 500 }), 4000],
    [line({ sellingPrice: 1500, quantity: 0.25 }), 375],
    [line({ sellingPrice: 10.01, quantity: 0.25 }), 2.5],
    [line({ sellingPrice: 100, quantity: 1, discount: 250 }), -150],
  ])('line %# amounts to %d', (l, amount) => {
    expect(lineAmount(l)).toBe(amount);
  });

  it.each([
    [[], 0],
    [[line({ sellingPrice: 0.1 }), line({ sellingPrice: 0.2 })], 0.3],
    [[line({ sellingPrice: 1000 }), line({ sellingPrice: 100, discount: 300 })], 800],
    // A discount bigger than the whole cart: the total stays at 0.
    [[line({ sellingPrice: 100, discount: 250 })], 0],
  ])('cart %# totals %d, never below 0', (lines, total) => {
    expect(cartTotal(lines)).toBe(total);
  });

  it.each([
    ['1500', 1500],
    ['', 0],
    ['abc', 0],
    ['12.5', 12.5],
  ])('typing %j reads as %d', (text, n) => {
    expect(typedAmount(text)).toBe(n);
  });

  it.each([
    [5000, '2000', 3000],
    [5000, '', 5000],
    [5000, '6000', 0],
    [100.3, '0.1', 100.2],
  ])('total %d with %j received leaves %d due', (total, received, due) => {
    expect(balanceDue(total, received)).toBe(due);
  });
});
