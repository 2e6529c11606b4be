import { describe, expect, it } from 'vitest';
import { linesTotal } from './offline-sales-queue';

describe('the total of a queued sale', () => {
  // Each line is priced to the kobo on its own, as the service stores the sale;
  // the queued sale's row used to round only the sum, and showed ₦0.05 for a
  // sale the service stores as ₦0.06.
  it.each<[string, { sellingPrice: number; quantity: number; discount?: number }[], number]>([
    [
      'two quarter lines of ₦0.10',
      [
        { sellingPrice: 0.1, quantity: 0.25 },
        { sellingPrice: 0.1, quantity: 0.25 },
      ],
      0.06,
    ],
    ['binary fractions', [{ sellingPrice: 0.1, quantity: 3 }], 0.3],
    ['a line discount', [{ sellingPrice: 1000.1, quantity: 2.5, discount: 0.3 }], 2499.95],
  ])('a queued sale of %s totals %s', (_, lines, total) => {
    expect(linesTotal(lines)).toBe(total);
  });
});
