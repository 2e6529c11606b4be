import { describe, expect, it } from 'vitest';
import { daysInMonth, periodValue, type PeriodInputs } from './period';

const p = (mode: PeriodInputs['mode'], from = '', to = ''): PeriodInputs => ({ mode, from, to });

describe('period filter value', () => {
  it.each<[string, PeriodInputs, Record<string, string>]>([
    ['all time', p('all', '2024-01-01', '2024-02-01'), {}],
    [
      'a specific date',
      p('date', '2024-03-09'),
      { startDate: '2024-03-09', endDate: '2024-03-09' },
    ],
    ['no date chosen yet', p('date'), {}],
    [
      'a date range',
      p('range', '2024-01-05', '2024-02-10'),
      { startDate: '2024-01-05', endDate: '2024-02-10' },
    ],
    ['a range with only its start', p('range', '2024-01-05'), {}],
    ['a range with only its end', p('range', '', '2024-02-10'), {}],
    [
      'February of a leap year',
      p('month', '2024-02'),
      { startDate: '2024-02-01', endDate: '2024-02-29' },
    ],
    [
      'February of a common year',
      p('month', '2023-02'),
      { startDate: '2023-02-01', endDate: '2023-02-28' },
    ],
    [
      'February of a century year',
      p('month', '1900-02'),
      { startDate: '1900-02-01', endDate: '1900-02-28' },
    ],
    ['February of 2000', p('month', '2000-02'), { startDate: '2000-02-01', endDate: '2000-02-29' }],
    ['a 30-day month', p('month', '2024-04'), { startDate: '2024-04-01', endDate: '2024-04-30' }],
    ['December', p('month', '2024-12'), { startDate: '2024-12-01', endDate: '2024-12-31' }],
    [
      'a month range across the new year',
      p('monthRange', '2024-11', '2025-01'),
      { startDate: '2024-11-01', endDate: '2025-01-31' },
    ],
    ['a month range with one month', p('monthRange', '2024-11'), {}],
    ['a month that does not exist', p('month', '2024-13'), {}],
    ['a day that does not exist', p('date', '2023-02-29'), {}],
  ])('%s', (_, inputs, expected) => {
    expect(periodValue(inputs)).toEqual(expected);
  });

  it.each([
    [2024, 2, 29],
    [2023, 2, 28],
    [2024, 1, 31],
    [2024, 9, 30],
  ])('%i-%i has %i days', (year, month, days) => {
    expect(daysInMonth(year, month)).toBe(days);
  });
});
