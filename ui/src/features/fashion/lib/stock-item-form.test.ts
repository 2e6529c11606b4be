import { describe, expect, it } from 'vitest';
import {
  blankStockItemForm,
  isLowStock,
  stockItemBody,
  stockItemFormOf,
  stockItemProblem,
  type StockItemForm,
} from './stock-item-form';

describe('low stock', () => {
  it.each([
    [5, true],
    [6, false],
    [5.25, false],
    [0, true],
    [-2, true],
  ])('%d units -> red %s', (quantity, red) => {
    expect(isLowStock(quantity)).toBe(red);
  });
});

describe('the stock item form', () => {
  const good: StockItemForm = {
    name: ' Ankara ',
    category: 'fabric',
    unit: ' yards ',
    quantity: '12.75',
    buyingPrice: '1200',
    sellingPrice: '1800.5',
  };

  it.each([
    [{}, null],
    [{ name: '  ' }, 'Name is required.'],
    [{ unit: '' }, 'Unit is required.'],
    [{ quantity: '' }, 'Quantity must be a number of 0 or more.'],
    [{ quantity: '-1' }, 'Quantity must be a number of 0 or more.'],
    [{ quantity: '1.1' }, 'Quantity must be in steps of 0.25 (e.g. 1, 1.25, 1.5).'],
    [{ quantity: '0' }, null],
    [{ buyingPrice: '-0.01' }, 'Buying price must be a number of 0 or more.'],
    [{ sellingPrice: 'x' }, 'Selling price must be a number of 0 or more.'],
    [{ buyingPrice: '0', sellingPrice: '0' }, null],
  ])('%o -> %s', (change, problem) => {
    expect(stockItemProblem({ ...good, ...change })).toBe(problem);
  });

  it('sends trimmed texts and numbers', () => {
    expect(stockItemBody(good)).toEqual({
      name: 'Ankara',
      category: 'fabric',
      unit: 'yards',
      quantity: 12.75,
      buyingPrice: 1200,
      sellingPrice: 1800.5,
    });
  });

  it('opens on an item as it is, and a new one as fabric with zeros', () => {
    expect(
      stockItemFormOf({ _id: 'f1', name: 'Cap', category: 'caps', unit: 'pieces', quantity: 3 }),
    ).toEqual({
      name: 'Cap',
      category: 'caps',
      unit: 'pieces',
      quantity: '3',
      buyingPrice: '0',
      sellingPrice: '0',
    });
    expect(stockItemProblem(blankStockItemForm())).toBe('Name is required.');
  });
});
