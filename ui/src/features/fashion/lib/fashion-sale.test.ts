import { describe, expect, it } from 'vitest';
import type { FashionCartLine } from './fashion-cart';
import { buildFashionSale, offlineSaleSnapshot } from './fashion-sale';

const lace: FashionCartLine = {
  inventoryId: 'f1',
  name: 'Swiss lace',
  category: 'fabric',
  unit: 'yards',
  buyingPrice: 800,
  sellingPrice: 1500,
  quantity: 3,
  discount: 500,
  maxQty: 10,
};
const cap: FashionCartLine = {
  inventoryId: 'f2',
  name: 'Fila cap',
  category: 'caps',
  unit: 'pieces',
  buyingPrice: 0,
  sellingPrice: 2000,
  quantity: 0.5,
  discount: 0,
  maxQty: 3,
};

describe('the fashion sale', () => {
  it('sends each line with its amount and profit, members in order, and the totals', () => {
    const sale = buildFashionSale([lace, cap], 'cash', '');
    expect(Object.keys(sale)).toEqual([
      'items',
      'totalAmount',
      'totalProfit',
      'totalDiscount',
      'paymentMethod',
    ]);
    expect(Object.keys(sale.items[0]!)).toEqual([
      'inventoryId',
      'name',
      'category',
      'quantity',
      'unit',
      'buyingPrice',
      'sellingPrice',
      'discount',
      'amount',
      'profit',
    ]);
    // 3 x 1,500 - 500 = 4,000; less 3 x 800 bought = 1,600.
    expect(sale.items.map((l) => [l.amount, l.profit])).toEqual([
      [4000, 1600],
      [1000, 1000],
    ]);
    expect(sale).toMatchObject({ totalAmount: 5000, totalProfit: 2600, totalDiscount: 500 });
  });

  it.each([
    ['partial', '2000', 2000],
    ['partial', '', 0],
    ['partial', 'abc', 0],
    ['cash', '2000', undefined],
    ['transfer', '2000', undefined],
    ['card', '', undefined],
    ['debt', '100', undefined],
  ] as const)('paid by %s with %j received: amountPaid %s', (method, received, paid) => {
    const sale = buildFashionSale([lace], method, received);
    expect(sale.paymentMethod).toBe(method);
    expect('amountPaid' in sale).toBe(paid !== undefined);
    expect(sale.amountPaid).toBe(paid);
  });

  it('floors the total at 0 while the profit and discount keep their sums', () => {
    const giveaway = { ...cap, quantity: 1, discount: 2500, buyingPrice: 300 };
    const sale = buildFashionSale([giveaway], 'cash', '');
    expect(sale.items[0]).toMatchObject({ amount: -500, profit: -800 });
    expect(sale).toMatchObject({ totalAmount: 0, totalProfit: -800, totalDiscount: 2500 });
  });

  it('is shown, while queued, under an OFF- number of the time it was made', () => {
    const sale = buildFashionSale([cap], 'cash', '');
    expect(offlineSaleSnapshot(sale, 1765956000123)).toEqual({
      ...sale,
      transactionNo: 'OFF-1765956000123',
    });
  });
});
