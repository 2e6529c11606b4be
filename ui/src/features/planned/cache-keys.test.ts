import { describe, expect, it } from 'vitest';
import { debtsCacheKey, expensesCacheKey, fashionMeasurementsCacheKey } from './cache-keys';

describe('cache keys of the planned lists', () => {
  it.each([
    [expensesCacheKey('', 'fuel', 2, 20), 'expenses::fuel:2:20'],
    [debtsCacheKey('PAYABLE', 'UNPAID', '', 1, 20), 'debts:PAYABLE:UNPAID::1:20'],
    [fashionMeasurementsCacheKey('cust9'), 'fashion_measurements_cust9'],
  ])('%s', (key, expected) => {
    expect(key).toBe(expected);
  });
});
