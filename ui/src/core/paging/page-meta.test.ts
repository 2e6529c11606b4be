import { describe, expect, it } from 'vitest';
import { localPageMeta, pageItems, readPageMeta, showingText } from './page-meta';

describe('page numbers offered', () => {
  it.each([
    [5, 10, [1, '…', 4, 5, 6, '…', 10]],
    [1, 3, [1, 2, 3]],
    [1, 1, [1]],
    [1, 10, [1, 2, '…', 10]],
    [10, 10, [1, '…', 9, 10]],
    [3, 5, [1, 2, 3, 4, 5]],
    [4, 7, [1, '…', 3, 4, 5, '…', 7]],
    [2, 2, [1, 2]],
  ] as const)('page %i of %i → %j', (page, last, expected) => {
    expect(pageItems(page, last)).toEqual(expected);
  });
});

describe('"Showing" text', () => {
  it.each([
    [{ total: 0 }, undefined, 'Showing 0–0 of 0 items'],
    [{ total: 47, page: 3, limit: 20, lastPage: 3 }, 7, 'Showing 41–47 of 47 items'],
    [{ total: 47, page: 3, limit: 20, lastPage: 3 }, undefined, 'Showing 41–47 of 47 items'],
    [{ total: 100, page: 2, limit: 20, lastPage: 5 }, undefined, 'Showing 21–40 of 100 items'],
    [{ total: 5 }, undefined, 'Showing 1–5 of 5 items'],
  ])('meta %j with %s rows shown', (meta, shown, expected) => {
    expect(showingText(readPageMeta(meta), 'items', shown)).toBe(expected);
  });
});

describe('page meta', () => {
  it('fills what the service left out', () => {
    expect(readPageMeta(undefined)).toEqual({ total: 0, page: 1, lastPage: 1, limit: 20 });
    expect(readPageMeta({ total: 3 })).toEqual({ total: 3, page: 1, lastPage: 1, limit: 20 });
  });

  it.each([
    [0, 20, 1],
    [20, 20, 1],
    [21, 20, 2],
    [101, 10, 11],
  ])('a local list of %i rows at %i per page has %i pages', (total, limit, last) => {
    expect(localPageMeta(total, 1, limit).lastPage).toBe(last);
  });
});
