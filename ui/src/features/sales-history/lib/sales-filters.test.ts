import { describe, expect, it } from 'vitest';
import { salesCacheKey } from './sales-cache-key';
import {
  DEFAULT_SALES_FILTERS,
  clearFilters,
  hasClearableFilters,
  salesQuery,
  type SalesFilters,
} from './sales-filters';

const f = (over: Partial<SalesFilters>): SalesFilters => ({ ...DEFAULT_SALES_FILTERS, ...over });

// Every date value is filled in, so each case also shows which ones its mode ignores.
const allDates = {
  day: '2024-05-03',
  startDate: '2024-05-01',
  endDate: '2024-05-31',
  month: '5',
  year: '2024',
};

describe('sales list query', () => {
  it.each<[string, Partial<SalesFilters>, Record<string, unknown>]>([
    ['no filters', {}, { page: 1, limit: 20 }],
    ['any date ignores the date values', { dateMode: 'none', ...allDates }, { page: 1, limit: 20 }],
    ['single day', { dateMode: 'date', ...allDates }, { page: 1, limit: 20, date: '2024-05-03' }],
    ['single day not chosen yet', { dateMode: 'date' }, { page: 1, limit: 20 }],
    [
      'date range',
      { dateMode: 'range', ...allDates },
      { page: 1, limit: 20, startDate: '2024-05-01', endDate: '2024-05-31' },
    ],
    [
      'range with only its start',
      { dateMode: 'range', startDate: '2024-05-01' },
      { page: 1, limit: 20 },
    ],
    ['month', { dateMode: 'month', ...allDates }, { page: 1, limit: 20, month: 5, year: '2024' }],
    ['month without a year', { dateMode: 'month', month: '2' }, { page: 1, limit: 20 }],
    [
      'month with a blank year',
      { dateMode: 'month', month: '2', year: '  ' },
      { page: 1, limit: 20 },
    ],
    ['year without a month', { dateMode: 'month', year: '2024' }, { page: 1, limit: 20 }],
  ])('%s', (_, filters, expected) => {
    expect(salesQuery(f(filters), 1, 20)).toEqual(expected);
  });

  it('sends the members in a fixed order, which the snapshot key depends on', () => {
    const query = salesQuery(
      f({ search: 'rice', branchId: 'b1', category: 'c1', dateMode: 'range', ...allDates }),
      2,
      50,
    );
    expect(Object.keys(query)).toEqual([
      'page',
      'limit',
      'search',
      'branchId',
      'category',
      'startDate',
      'endDate',
    ]);
    expect(salesCacheKey(query)).toBe(
      'sales:{"page":2,"limit":50,"search":"rice","branchId":"b1","category":"c1","startDate":"2024-05-01","endDate":"2024-05-31"}',
    );
  });

  it('clears branch, category and date mode but keeps the search text and date values', () => {
    const before = f({
      search: 'oil',
      branchId: 'b1',
      category: 'c1',
      dateMode: 'month',
      ...allDates,
    });
    expect(hasClearableFilters(before)).toBe(true);
    const after = clearFilters(before);
    expect(after).toEqual({ ...before, branchId: '', category: '', dateMode: 'none' });
    expect(hasClearableFilters(after)).toBe(false);
    // A search alone is not something "Clear filters" clears.
    expect(hasClearableFilters(f({ search: 'oil' }))).toBe(false);
  });
});
