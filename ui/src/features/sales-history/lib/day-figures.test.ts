import { describe, expect, it } from 'vitest';
import { averageOrder, dayCards, readDayFigures, readStats } from './day-figures';

describe('day figures', () => {
  it.each<[unknown, unknown, number]>([
    [10000, 4, 2500],
    [1000, 3, 333],
    [1001, 2, 501], // 500.5 rounds up
    [0.1 + 0.2, 1, 0],
    [4500.5, 0, 0],
    [4500, undefined, 0],
    ['9000', '3', 3000],
  ])('average order of %s over %s transactions is %s', (revenue, count, expected) => {
    expect(averageOrder(revenue, count)).toBe(expected);
  });

  it('reads absent or malformed figures as 0 and builds the seven cards in order', () => {
    const figures = readDayFigures({
      todayRevenue: 7500,
      todayTransactions: 3,
      todayBankRevenue: 'x',
    });
    expect(figures).toEqual({
      todayRevenue: 7500,
      todayCashRevenue: 0,
      todayBankRevenue: 0,
      todayTransactions: 3,
      todayPartialRemaining: 0,
      todayDebtorAmount: 0,
    });
    expect(dayCards(figures).map((c) => [c.label, c.value])).toEqual([
      ['Today Cash Revenue', 0],
      ['Today Bank Revenue', 0],
      ['Today Total Revenue', 7500],
      ['Today Transactions', 3],
      ['Avg Order (Today)', 2500],
      ['Today Partial Remaining', 0],
      ['Today Debtor Amount', 0],
    ]);
  });

  it('reads statistics with missing periods as zeros, and absent statistics as none', () => {
    expect(readStats(undefined)).toBeUndefined();
    expect(readStats({ overall: { count: 4, remainingAmount: 1200 } })).toEqual({
      today: { count: 0, totalAmount: 0, remainingAmount: 0 },
      weekly: { count: 0, totalAmount: 0, remainingAmount: 0 },
      overall: { count: 4, totalAmount: 0, remainingAmount: 1200 },
    });
  });
});
