import { describe, expect, it } from 'vitest';
import { stockStatus } from './stock-status';

describe('stock status', () => {
  it.each<[unknown, string, string]>([
    [19, 'Low Stock', 'warning'],
    [20, 'In Stock', 'success'],
    [0.25, 'Low Stock', 'warning'],
    [0, 'Out of Stock', 'danger'],
    [-3, 'Out of Stock', 'danger'],
    [undefined, 'Out of Stock', 'danger'],
    [null, 'Out of Stock', 'danger'],
  ])('%s pieces → %s', (total, label, variant) => {
    expect(stockStatus(total)).toEqual({ label, variant });
  });
});
