import { describe, expect, it } from 'vitest';
import { cashShortText, likelyTenders, stepTender, tendered } from './cash-tendered';

describe('tendered', () => {
  it.each([
    // total in kobo, cash typed, expected
    [235000, '', { kind: 'none' }],
    [235000, '   ', { kind: 'none' }],
    [235000, 'abc', { kind: 'none' }],
    [235000, '2350', { kind: 'change', changeKobo: 0 }],
    [235000, '2500', { kind: 'change', changeKobo: 15000 }],
    [235000, '5000', { kind: 'change', changeKobo: 265000 }],
    [235000, '2349.99', { kind: 'short', shortKobo: 1 }],
    [235000, '2000', { kind: 'short', shortKobo: 35000 }],
    // 0.1 + 0.2 style sums stay exact: 100.30 handed over for 100.10
    [10010, '100.3', { kind: 'change', changeKobo: 20 }],
    [10010, '100.305', { kind: 'change', changeKobo: 21 }],
    [0, '0', { kind: 'change', changeKobo: 0 }],
  ])('a total of %i kobo and "%s" received', (total, text, expected) => {
    expect(tendered(total, text)).toEqual(expected);
  });

  it('names both amounts when the cash is short', () => {
    expect(cashShortText(200000, 235000)).toBe(
      'The cash received (₦2,000) is less than the total (₦2,350).',
    );
  });
});

describe('likely amounts handed over', () => {
  it.each([
    [235000, [250000, 300000, 500000, 1000000]],
    [100000, [100000, 500000, 1000000]],
    [1200050, [1250000, 1300000, 1500000, 2000000]],
    [0, []],
  ])('for %i kobo', (total, expected) => {
    expect(likelyTenders(total)).toEqual(expected);
  });

  it.each([
    // total, field text, direction, expected text
    [235000, '', 1, '2500'],
    [235000, '2500', 1, '3000'],
    [235000, '2600', 1, '3000'],
    [235000, '10000', 1, '10000'],
    [235000, '3000', -1, '2500'],
    [235000, '2500', -1, '2500'],
    [235000, '', -1, ''],
  ] as const)('a total of %i: "%s" stepped %i gives "%s"', (total, text, direction, expected) => {
    expect(stepTender(total, text, direction)).toBe(expected);
  });
});
