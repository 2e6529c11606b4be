import { describe, expect, it } from 'vitest';
import { salesCacheKey } from './sales-cache-key';

describe('sales cache keys', () => {
  it.each([
    [salesCacheKey({ page: 1, limit: 20 }), 'sales:{"page":1,"limit":20}'],
    [
      // Members come out in the fixed order whatever order the caller used.
      salesCacheKey({
        endDate: '2024-05-31',
        startDate: '2024-05-01',
        search: 'ada',
        limit: 20,
        page: 2,
        branchId: '',
      }),
      'sales:{"page":2,"limit":20,"search":"ada","startDate":"2024-05-01","endDate":"2024-05-31"}',
    ],
    [
      salesCacheKey({ year: 2024, month: 5, category: 'c1', page: 1, limit: 10 }),
      'sales:{"page":1,"limit":10,"category":"c1","month":5,"year":2024}',
    ],
  ])('%s', (key, expected) => {
    expect(key).toBe(expected);
  });
});
