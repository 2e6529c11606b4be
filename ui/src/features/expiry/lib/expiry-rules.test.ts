import { describe, expect, it } from 'vitest';
import {
  EXPIRY_RANGES,
  INITIAL_FILTERS,
  SUMMARY_CARDS,
  expiryDateText,
  expiryQuery,
  readExpiryPage,
  readSummary,
  remainingDisplay,
  summaryQuery,
  type ExpiryFilters,
} from './expiry-rules';

describe('expiry list query', () => {
  it.each<[string, Partial<ExpiryFilters>, number, Record<string, string | number>]>([
    ['nothing chosen: paging only', {}, 1, { page: 1, limit: 20 }],
    [
      'every filter set',
      { search: 'milo', branchId: 'b1', category: 'c1', range: '1w' },
      3,
      { page: 3, limit: 20, search: 'milo', branchId: 'b1', category: 'c1', range: '1w' },
    ],
    [
      'the expired range is sent',
      { range: 'expired' },
      1,
      { page: 1, limit: 20, range: 'expired' },
    ],
    [
      'the all range is left out',
      { range: 'all', category: 'c2' },
      1,
      { page: 1, limit: 20, category: 'c2' },
    ],
  ])('%s', (_name, over, page, expected) => {
    expect(expiryQuery({ ...INITIAL_FILTERS, ...over }, page, 20)).toEqual(expected);
  });

  it('asks for the summary of a branch, or of the business when none is chosen', () => {
    expect(summaryQuery('b7')).toEqual({ branchId: 'b7' });
    expect(summaryQuery('')).toEqual({});
  });
});

describe('days remaining', () => {
  it.each<[unknown, string, string, string]>([
    [null, '—', 'No Date', 'info'],
    [undefined, '—', 'No Date', 'info'],
    [-1, '1d ago', 'Expired', 'danger'],
    [-30, '30d ago', 'Expired', 'danger'],
    [0, '0d', 'Expiring Soon', 'danger'],
    [7, '7d', 'Expiring Soon', 'danger'],
    [8, '8d', 'Expiring This Month', 'warning'],
    [30, '30d', 'Expiring This Month', 'warning'],
    [31, '31d', 'OK', 'success'],
    [400, '400d', 'OK', 'success'],
  ])('%j → %s, %s', (days, text, badge, variant) => {
    expect(remainingDisplay(days)).toEqual({ text, badge, variant });
  });
});

describe('ranges and cards', () => {
  it('the selector runs All, Expired, then 1 week up to 3 months', () => {
    expect(EXPIRY_RANGES.map((r) => [r.value, r.label])).toEqual([
      ['all', 'All'],
      ['expired', 'Expired'],
      ['1w', 'Expiring in 1 Week'],
      ['2w', 'Expiring in 2 Weeks'],
      ['1m', 'Expiring in 1 Month'],
      ['2m', 'Expiring in 2 Months'],
      ['3m', 'Expiring in 3 Months'],
    ]);
  });

  it('the cards run from the total down to the expired, each with its counter and range', () => {
    expect(SUMMARY_CARDS.map((c) => [c.cardLabel, c.counter, c.value])).toEqual([
      ['Total Monitored', 'totalMonitored', 'all'],
      ['Expiring in 3 Months', 'expiringIn3Months', '3m'],
      ['Expiring in 2 Months', 'expiringIn2Months', '2m'],
      ['Expiring in 1 Month', 'expiringIn1Month', '1m'],
      ['Expiring in 2 Weeks', 'expiringIn2Weeks', '2w'],
      ['Expiring in 1 Week', 'expiringIn1Week', '1w'],
      ['Expired', 'expired', 'expired'],
    ]);
  });
});

describe('reading answers', () => {
  it.each<[string, unknown, Partial<Record<string, number>>]>([
    [
      'missing counters read 0',
      { totalMonitored: 4, expired: 1 },
      { totalMonitored: 4, expiringIn1Week: 0, expired: 1 },
    ],
    [
      'a data wrapper is read through',
      { data: { expiringIn2Weeks: 2 } },
      { expiringIn2Weeks: 2, totalMonitored: 0 },
    ],
    [
      'unreadable counters read 0',
      { totalMonitored: 'many', expired: null },
      { totalMonitored: 0, expired: 0 },
    ],
    ['no body at all', undefined, { totalMonitored: 0 }],
  ])('summary: %s', (_name, body, expected) => {
    expect(readSummary(body)).toMatchObject(expected);
  });

  it.each<
    [string, unknown, number, { total: number; page: number; lastPage: number; limit: number }]
  >([
    [
      'a paged answer',
      { data: [{ _id: 'a' }, { _id: 'b' }], meta: { total: 42, page: 2, lastPage: 3, limit: 20 } },
      2,
      { total: 42, page: 2, lastPage: 3, limit: 20 },
    ],
    [
      'no meta: one empty page of the chosen size',
      { data: [{ _id: 'a' }] },
      1,
      { total: 0, page: 1, lastPage: 1, limit: 50 },
    ],
    ['no data: no rows', { meta: { total: 0 } }, 0, { total: 0, page: 1, lastPage: 1, limit: 20 }],
  ])('list: %s', (_name, body, rows, meta) => {
    const page = readExpiryPage(body, 50);
    expect(page.rows).toHaveLength(rows);
    expect(page.meta).toEqual(meta);
  });

  it('a bare expiry day is shown as that calendar day, a missing one as a dash', () => {
    expect(expiryDateText('2027-03-09')).toBe(new Date(2027, 2, 9).toLocaleDateString());
    expect(expiryDateText(null)).toBe('—');
    expect(expiryDateText('soon')).toBe('—');
  });
});
