import { describe, expect, it } from 'vitest';
import { fashionMeasurementsCacheKey } from './cache-keys';

describe('cache keys of the fashion lists', () => {
  it.each([[fashionMeasurementsCacheKey('cust9'), 'fashion_measurements_cust9']])(
    '%s',
    (key, expected) => {
      expect(key).toBe(expected);
    },
  );
});
