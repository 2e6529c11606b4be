import { describe, expect, it } from 'vitest';
import { categoryFormOf, readCategoryAnswer } from './category-rules';

describe('a category list answer', () => {
  it('takes the service meta when there is one', () => {
    const body = {
      data: [{ name: 'Drinks' }],
      meta: { total: 41, page: 3, lastPage: 3, limit: 20 },
    };
    expect(readCategoryAnswer(body, 20)).toEqual({
      rows: [{ name: 'Drinks' }],
      meta: { total: 41, page: 3, lastPage: 3, limit: 20 },
    });
  });

  it.each([
    [{ data: [{ name: 'A' }, { name: 'B' }] }, 2],
    [{ data: 'nonsense' }, 0],
    [[{ name: 'A' }], 0],
    [null, 0],
  ])('without a meta, %j is one page of %i rows', (body, count) => {
    const { rows, meta } = readCategoryAnswer(body, 30);
    expect(rows).toHaveLength(count);
    expect(meta).toEqual({ total: count, page: 1, lastPage: 1, limit: 30 });
  });
});

describe('the edit form filled from a category', () => {
  it.each([
    [{ name: 'Drinks' }, { name: 'Drinks', description: '', isActive: true }],
    [
      { name: 'Old', description: 'x', isActive: false },
      { name: 'Old', description: 'x', isActive: false },
    ],
    [{ isActive: true }, { name: '', description: '', isActive: true }],
  ])('%j', (record, form) => {
    expect(categoryFormOf(record)).toEqual(form);
  });
});
