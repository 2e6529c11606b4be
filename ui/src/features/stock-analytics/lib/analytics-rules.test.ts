import { describe, expect, it } from 'vitest';
import {
  analyticsQuery,
  categoryText,
  localPage,
  readSalesAnalytics,
  readStockAnalytics,
} from './analytics-rules';

const numbered = (n: number) => Array.from({ length: n }, (_, i) => i + 1);

describe('local paging', () => {
  it.each<[string, number, number, number, { first?: number; count: number; lastPage: number }]>([
    ['45 at 20, page 1', 45, 1, 20, { first: 1, count: 20, lastPage: 3 }],
    ['45 at 20, page 3', 45, 3, 20, { first: 41, count: 5, lastPage: 3 }],
    ['45 at 50, page 1', 45, 1, 50, { first: 1, count: 45, lastPage: 1 }],
    ['40 at 20, page 2', 40, 2, 20, { first: 21, count: 20, lastPage: 2 }],
    ['nothing at 20', 0, 1, 20, { count: 0, lastPage: 1 }],
  ])('%s', (_name, total, page, limit, want) => {
    const { rows, meta } = localPage(numbered(total), page, limit);
    expect(rows.length).toBe(want.count);
    expect(rows[0]).toBe(want.first);
    expect(meta).toEqual({ page, limit, total, lastPage: want.lastPage });
  });
});

describe('reading the answers', () => {
  it.each<[string, unknown]>([
    ['no body', undefined],
    ['an empty object', {}],
    ['a summary that is not an object', { summary: 'x', items: 'none' }],
  ])('%s reads as the zero summary and no items', (_name, body) => {
    expect(readStockAnalytics(body)).toEqual({
      summary: { itemsCount: 0, totalQuantity: 0, totalBuyingValue: 0 },
      items: [],
    });
    expect(readSalesAnalytics(body)).toEqual({
      summary: { itemsCount: 0, totalQuantitySold: 0, totalSalesAmount: 0, totalProfit: 0 },
      items: [],
    });
  });

  it('missing or unreadable numbers read as 0, the others are kept', () => {
    const stock = readStockAnalytics({
      summary: { itemsCount: 2, totalBuyingValue: '1500.5' },
      items: [
        { _id: 'a', name: 'Milo 400g', category: 'Beverages', quantity: 3, buyingPrice: 500 },
        { name: 'Sugar', buyingPrice: 'n/a', sumBuyingPrice: null },
      ],
    });
    expect(stock.summary).toEqual({ itemsCount: 2, totalQuantity: 0, totalBuyingValue: 1500.5 });
    expect(stock.items).toEqual([
      {
        _id: 'a',
        name: 'Milo 400g',
        category: 'Beverages',
        quantity: 3,
        buyingPrice: 500,
        sumBuyingPrice: 0,
      },
      { name: 'Sugar', category: '', quantity: 0, buyingPrice: 0, sumBuyingPrice: 0 },
    ]);

    const sales = readSalesAnalytics({
      summary: { totalProfit: -200 },
      items: [{ _id: 'b', name: 'Peak Milk', sellingPrice: 1500, quantitySold: 2 }],
    });
    expect(sales.summary).toEqual({
      itemsCount: 0,
      totalQuantitySold: 0,
      totalSalesAmount: 0,
      totalProfit: -200,
    });
    expect(sales.items[0]).toEqual({
      _id: 'b',
      name: 'Peak Milk',
      category: '',
      sellingPrice: 1500,
      quantitySold: 2,
      sumAmount: 0,
      sumProfit: 0,
    });
  });

  it.each<[string | undefined, string]>([
    ['Beverages', 'Beverages'],
    ['', 'Uncategorized'],
    [undefined, 'Uncategorized'],
  ])('the category %j shows as %j', (category, shown) => {
    expect(categoryText({ category })).toBe(shown);
  });
});

describe('the query', () => {
  it.each<[Record<string, string>, Record<string, string>]>([
    [{ branchId: '' }, {}],
    [{ branchId: 'b1' }, { branchId: 'b1' }],
    [{ branchId: '', startDate: '2026-03-01', endDate: '' }, { startDate: '2026-03-01' }],
    [
      { branchId: 'b1', startDate: '2026-03-01', endDate: '2026-03-31' },
      { branchId: 'b1', startDate: '2026-03-01', endDate: '2026-03-31' },
    ],
  ])('%j is sent as %j', (filters, query) => {
    expect(analyticsQuery(filters)).toEqual(query);
  });
});
