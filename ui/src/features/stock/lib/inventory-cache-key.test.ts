import { describe, expect, it } from 'vitest';
import { inventoryCacheKey } from './inventory-cache-key';

describe('inventory cache keys', () => {
  it.each([
    [inventoryCacheKey(undefined, '', null, 1, 20), 'inventory::::1:20'],
    [inventoryCacheKey('b1', 'c2', 'rice', 3, 50), 'inventory:b1:c2:rice:3:50'],
  ])('%s', (key, expected) => {
    expect(key).toBe(expected);
  });
});
