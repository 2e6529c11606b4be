import { afterEach, describe, expect, it, vi } from 'vitest';
import { formatDate, formatNaira, formatNumber } from './format';

describe('formatNaira', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  const cases: [unknown, string][] = [
    [undefined, '₦0'],
    [null, '₦0'],
    ['', '₦0'],
    ['not a number', '₦0'],
    [0, '₦0'],
    [999, '₦999'],
    [1000, '₦1,000'],
    [1500000, '₦1,500,000'],
    [123456789012, '₦123,456,789,012'],
    ['2500.5', '₦2,500.5'],
    [1234.5678, '₦1,234.568'],
    [0.1 + 0.2, '₦0.3'],
    [999.9999, '₦1,000'],
    [-300, '-₦300'],
    [-1234567.25, '-₦1,234,567.25'],
    [-0.0001, '₦0'],
  ];

  it.each(cases)('%j → %s', (value, expected) => {
    expect(formatNaira(value)).toBe(expected);
  });

  // The desktop's web view may run with the POSIX locale, where the runtime's
  // own number formatting has no grouping; amounts must not change with it.
  it.each(cases)('%j → %s whatever the default locale groups', (value, expected) => {
    const posix = new Intl.NumberFormat('en-US', { useGrouping: false, maximumFractionDigits: 3 });
    vi.spyOn(Number.prototype, 'toLocaleString').mockImplementation(function (this: number) {
      return posix.format(this);
    });
    expect(formatNaira(value)).toBe(expected);
  });

  it('groups a plain count the same way, without the sign', () => {
    expect(formatNumber(1234567)).toBe('1,234,567');
    expect(formatNumber(-42)).toBe('-42');
  });
});

describe('formatDate', () => {
  it('shows "—" for a missing or unreadable date', () => {
    expect(formatDate(undefined)).toBe('—');
    expect(formatDate('yesterday-ish')).toBe('—');
  });
});
