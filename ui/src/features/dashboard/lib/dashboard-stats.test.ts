import { describe, expect, it } from 'vitest';
import type { User } from '@/core/session/user';
import {
  DEFAULT_STATS,
  changeLine,
  dashboardBranchId,
  draftTotal,
  draftsToList,
  readDashboardStats,
} from './dashboard-stats';

describe('the branch the dashboard asks for', () => {
  const business = { branches: [{ _id: 'b-first' }, { _id: 'b-second' }] };
  it.each<[string, User | null, string | undefined]>([
    ["the user's own branch wins over the business's", { branchId: 'b-own', business }, 'b-own'],
    ['else the first branch of the business', { business }, 'b-first'],
    ['a branch listed by id', { business: { branches: [{ id: 'b-id' }] } }, 'b-id'],
    ['no branch anywhere: none', { business: { branches: [] } }, undefined],
    ['no business', { role: 'BUSINESS_OWNER' }, undefined],
    ['no user', null, undefined],
  ])('%s', (_, user, branch) => {
    expect(dashboardBranchId(user)).toBe(branch);
  });
});

describe('reading the statistics', () => {
  const record = {
    todaySales: 1234.5,
    todayProfit: 200,
    todayCount: 3,
    itemCount: 42,
    weeklyTrends: [{ name: 'Mon', total: 10 }],
    topSellingItems: [{ id: 'i1', name: 'Rice', quantitySold: 2, revenue: 100 }],
    categoryDistribution: [{ name: 'Food', value: 4 }],
  };
  it.each([
    ['wrapped in data', { data: record }, record],
    ['bare', record, record],
    ['nothing', null, DEFAULT_STATS],
    ['empty body', {}, DEFAULT_STATS],
    [
      'missing lists and a text amount',
      { data: { todaySales: '50', weeklyTrends: 'x' } },
      { ...DEFAULT_STATS, todaySales: 50 },
    ],
  ])('%s', (_, body, stats) => {
    expect(readDashboardStats(body)).toEqual(stats);
  });
});

describe('the change line of a card', () => {
  it.each([
    [0, '↑ 0%', true],
    [12, '↑ 12%', true],
    [-4, '↓ 4%', false],
  ])('%d reads %s', (change, text, positive) => {
    expect(changeLine(change)).toEqual({ text, positive });
  });
});

describe('draft totals', () => {
  const line = (sellingPrice: unknown, quantity: unknown, discount: unknown) => ({
    sellingPrice,
    quantity,
    discount,
  });
  it.each([
    ['price × quantity − discount over the lines', [line(500, 2, 100), line(250, 1, 0)], 1150],
    ['a discount that is not a number counts 0', [line(500, 2, 'ten')], 1000],
    ['a missing discount counts 0', [line(500, 2, undefined)], 1000],
    ['quarter quantities, exact to the kobo', [line(0.1, 3, 0), line(0.2, 0.25, 0)], 0.35],
    ['no lines', [], 0],
  ])('%s', (_, cart, total) => {
    expect(draftTotal({ id: 'd', cart })).toBe(total);
  });

  it('treats a draft without a cart as empty', () => {
    expect(draftTotal({ id: 'd' })).toBe(0);
  });
});

describe('the drafts listed', () => {
  const drafts = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `d${i}` }));
  it.each([
    [0, [], 0],
    [5, ['d0', 'd1', 'd2', 'd3', 'd4'], 0],
    [7, ['d0', 'd1', 'd2', 'd3', 'd4'], 2],
  ])('%d drafts: the first five, and the others counted', (n, ids, more) => {
    const { shown, more: left } = draftsToList(drafts(n));
    expect(shown.map((d) => d.id)).toEqual(ids);
    expect(left).toBe(more);
  });
});
