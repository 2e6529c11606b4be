import { describe, expect, it } from 'vitest';
import { formatDate, formatNaira } from './format';

// Grouping follows the web view's locale; these cases assume an English one.
const english = new Intl.NumberFormat().resolvedOptions().locale.startsWith('en');

describe.runIf(english)('formatNaira', () => {
  it.each([
    [undefined, '₦0'],
    [null, '₦0'],
    ['', '₦0'],
    [1500000, '₦1,500,000'],
    ['2500.5', '₦2,500.5'],
    [-300, '-₦300'],
    ['not a number', '₦0'],
  ])('%j → %s', (value, expected) => {
    expect(formatNaira(value)).toBe(expected);
  });
});

describe('formatDate', () => {
  it('shows "—" for a missing or unreadable date', () => {
    expect(formatDate(undefined)).toBe('—');
    expect(formatDate('yesterday-ish')).toBe('—');
  });
});
