import { describe, expect, it } from 'vitest';
import {
  readSalesPage,
  readSummary,
  readTopProducts,
  summaryCards,
  topProductLine,
} from './customer-history';

describe('customer history figures', () => {
  it('shows the summary, with zeros and a dash for what is missing', () => {
    const when = '2024-05-01T09:00:00.000Z';
    expect(
      summaryCards({
        totalPurchases: 4,
        totalSpent: 25300.5,
        avgOrderValue: 6325.13,
        lastPurchaseDate: when,
      }),
    ).toEqual([
      { label: 'Total Purchases', value: 4 },
      { label: 'Total Spent', value: 25300.5, money: true },
      { label: 'Avg Order Value', value: 6325.13, money: true },
      { label: 'Last Purchase', value: new Date(when).toLocaleDateString() },
    ]);
    expect(summaryCards(null).map((c) => c.value)).toEqual([0, 0, 0, '—']);
  });

  it.each<[unknown, number]>([
    [[{ name: 'Rice' }, { name: 'Oil' }], 2],
    [{ data: [{ name: 'Rice' }] }, 1],
    [{ message: 'nothing' }, 0],
    [null, 0],
  ])('reads the top products of %j', (body, count) => {
    expect(readTopProducts(body)).toHaveLength(count);
  });

  it('describes a top product', () => {
    expect(topProductLine({ totalQuantity: 2.5, salesCount: 2 })).toBe('2.5 units · 2 orders');
    expect(topProductLine({})).toBe('0 units · 0 orders');
  });

  it('reads the summary whether wrapped or not', () => {
    expect(readSummary({ data: { totalPurchases: 3 } })).toEqual({ totalPurchases: 3 });
    expect(readSummary({ totalPurchases: 3 })).toEqual({ totalPurchases: 3 });
    expect(readSummary(undefined)).toEqual({});
  });

  it('pages the sales from the meta, else one page of the size asked', () => {
    expect(
      readSalesPage(
        { data: [{ _id: 's1' }], meta: { total: 11, page: 2, lastPage: 2, limit: 10 } },
        10,
      ),
    ).toEqual({ rows: [{ _id: 's1' }], meta: { total: 11, page: 2, lastPage: 2, limit: 10 } });
    expect(readSalesPage({ data: [{ _id: 's1' }] }, 25).meta).toEqual({
      total: 0,
      page: 1,
      lastPage: 1,
      limit: 25,
    });
  });
});
