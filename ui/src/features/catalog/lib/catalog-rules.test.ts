import { describe, expect, it } from 'vitest';
import {
  catalogBody,
  catalogFormOf,
  catalogPriceText,
  filterCatalog,
  pageOfCatalog,
  BLANK_CATALOG_FORM,
  type CatalogItem,
} from './catalog-rules';

const items = (n: number, type = 'product'): CatalogItem[] =>
  Array.from({ length: n }, (_, i) => ({ _id: `i${i}`, name: `Item ${i}`, type, price: i }));

describe('catalogue paging', () => {
  it.each([
    // filtered count, limit, page, last page, rows on the page
    [45, 20, 1, 3, 20],
    [45, 20, 3, 3, 5],
    [40, 20, 2, 2, 20],
    [0, 20, 1, 1, 0],
    [7, 10, 1, 1, 7],
  ])('%i items, %i a page: page %i of %i shows %i', (count, limit, page, last, shown) => {
    const { rows, meta } = pageOfCatalog(items(count), page, limit);
    expect(meta).toEqual({ page, limit, total: count, lastPage: last });
    expect(rows).toHaveLength(shown);
  });

  it('pages what the type filter and the search keep', () => {
    const all = [...items(45, 'service'), ...items(12, 'product')];
    const services = filterCatalog(all, 'service', '');
    expect(services).toHaveLength(45);
    expect(pageOfCatalog(services, 3, 20).rows.map((r) => r._id)).toEqual([
      'i40',
      'i41',
      'i42',
      'i43',
      'i44',
    ]);
    // Items 4 and 40–44 of the services, and item 4 of the products.
    expect(filterCatalog(all, '', 'ITEM 4')).toHaveLength(7);
    expect(filterCatalog(all, 'product', 'item 1').map((r) => r.name)).toEqual([
      'Item 1',
      'Item 10',
      'Item 11',
    ]);
  });
});

describe('the body a save sends', () => {
  it.each([
    ['abc', 0],
    ['', 0],
    ['  ', 0],
    ['2500', 2500],
    ['1234.5', 1234.5],
  ])('price %j is sent as %d', (typed, sent) => {
    expect(catalogBody({ ...BLANK_CATALOG_FORM, price: typed }).price).toBe(sent);
  });

  it('sends the currency in capitals and every other field as typed', () => {
    expect(
      catalogBody({
        name: 'Haircut',
        description: 'Low cut',
        price: '1500',
        type: 'service',
        unit: 'hour',
        currency: 'usd',
      }),
    ).toEqual({
      name: 'Haircut',
      description: 'Low cut',
      price: 1500,
      type: 'service',
      unit: 'hour',
      currency: 'USD',
    });
  });
});

describe('the edit form filled from a record', () => {
  it.each<[CatalogItem, Partial<ReturnType<typeof catalogFormOf>>]>([
    [{ _id: 'x' }, BLANK_CATALOG_FORM],
    [
      { _id: 'x', price: 0, type: 'service', currency: 'EUR' },
      { price: '0', type: 'service', currency: 'EUR' },
    ],
    [
      { _id: 'x', name: 'Ankara', unit: 'yard', price: 3500 },
      { name: 'Ankara', unit: 'yard', price: '3500' },
    ],
  ])('%j', (record, expected) => {
    expect(catalogFormOf(record)).toEqual({ ...BLANK_CATALOG_FORM, ...expected });
  });
});

describe('price text', () => {
  it.each<[CatalogItem, string]>([
    [{ price: 1500, currency: 'NGN' }, '₦1,500'],
    [{ price: 2500000 }, '₦2,500,000'],
    [{ price: 1234.5, currency: 'USD' }, 'USD 1,234.5'],
    [{ price: 0, currency: 'GBP' }, 'GBP 0'],
  ])('%j reads %s', (item, text) => {
    expect(catalogPriceText(item)).toBe(text);
  });
});
