import { describe, expect, it } from 'vitest';
import {
  estimateOwed,
  pagerState,
  phoneEmailText,
  readSupplierAnswer,
  supplierToForm,
  type Supplier,
} from './supplier-rules';

const seven: Supplier[] = Array.from({ length: 7 }, (_, i) => ({ _id: `s${i}`, name: `S${i}` }));

describe('the suppliers list answer', () => {
  it.each([
    ['a plain array of 7', seven, 20, 7, { total: 7, page: 1, lastPage: 1, limit: 7 }],
    ['an empty plain array', [], 20, 0, { total: 0, page: 1, lastPage: 1, limit: 20 }],
    [
      'a paged answer of lastPage 3',
      { data: seven.slice(0, 2), meta: { total: 6, page: 1, lastPage: 3, limit: 2 } },
      2,
      2,
      { total: 6, page: 1, lastPage: 3, limit: 2 },
    ],
    [
      'a paged answer without meta',
      { data: seven },
      50,
      7,
      { total: 0, page: 1, lastPage: 1, limit: 50 },
    ],
    [
      'data that is not a list',
      { data: 'x', meta: null },
      10,
      0,
      { total: 0, page: 1, lastPage: 1, limit: 10 },
    ],
    ['no body', undefined, 10, 0, { total: 0, page: 1, lastPage: 1, limit: 10 }],
  ])('%s', (_what, body, limit, rows, meta) => {
    const read = readSupplierAnswer(body, limit);
    expect(read.rows).toHaveLength(rows);
    expect(read.meta).toEqual(meta);
  });
});

describe('the small pager', () => {
  it.each([
    [
      'one page (plain array of 7): hidden',
      { total: 7, page: 1, lastPage: 1, limit: 7 },
      false,
      true,
      true,
      'Page 1 of 1',
    ],
    [
      'page 1 of 3',
      { total: 60, page: 1, lastPage: 3, limit: 20 },
      true,
      true,
      false,
      'Page 1 of 3',
    ],
    [
      'page 2 of 3',
      { total: 60, page: 2, lastPage: 3, limit: 20 },
      true,
      false,
      false,
      'Page 2 of 3',
    ],
    [
      'page 3 of 3: Next disabled',
      { total: 60, page: 3, lastPage: 3, limit: 20 },
      true,
      false,
      true,
      'Page 3 of 3',
    ],
    [
      'beyond the last page',
      { total: 60, page: 5, lastPage: 3, limit: 20 },
      true,
      false,
      true,
      'Page 5 of 3',
    ],
  ])('%s', (_what, meta, shown, prevDisabled, nextDisabled, text) => {
    expect(pagerState(meta)).toEqual({ shown, prevDisabled, nextDisabled, text });
  });
});

describe('the estimate of what is owed', () => {
  it.each([
    ['no debt matches', { data: [] }, 0],
    ['a plain list', [{ remainingAmount: 1500 }, { remainingAmount: 250.5 }], 1750.5],
    ['the data member', { data: [{ remainingAmount: 0.1 }, { remainingAmount: 0.2 }] }, 0.3],
    [
      'missing and non-numeric amounts count 0',
      { data: [{ remainingAmount: 'lots' }, {}, null, { remainingAmount: 400 }] },
      400,
    ],
    ['at most 100 debts', Array.from({ length: 120 }, () => ({ remainingAmount: 10 })), 1000],
    ['an answer that is no list', { message: 'x' }, 0],
  ])('%s', (_what, body, owed) => {
    expect(estimateOwed(body)).toBe(owed);
  });
});

describe('supplier cells and form', () => {
  it.each([
    [{ phone: '0803', email: 'a@b.ng' }, '0803 · a@b.ng'],
    [{ phone: '0803' }, '0803'],
    [{ email: 'a@b.ng' }, '— · a@b.ng'],
    [{}, '—'],
  ])('phone / email of %o', (s, text) => {
    expect(phoneEmailText(s)).toBe(text);
  });

  it('fills the edit form from the record, each missing field empty', () => {
    expect(
      supplierToForm({ _id: 's1', name: 'Nestle', phone: '0803', category: undefined }),
    ).toEqual({
      name: 'Nestle',
      category: '',
      address: '',
      contactPerson: '',
      phone: '0803',
      email: '',
    });
  });
});
