import { describe, expect, it } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import {
  POS_CATALOG_CACHE_PREFIX,
  catalogKey,
  findInCatalog,
  matchCatalog,
  mergeSeen,
} from './offline-catalog';

const rice: InventoryItem = { _id: 'r', name: 'Mama Gold Rice 5kg', category: 'food' };
const milk: InventoryItem = {
  _id: 'm',
  name: 'Peak Milk Tin',
  barcode: '6154000000011',
  category: { _id: 'drinks', name: 'Drinks' },
};
const soap: InventoryItem = { _id: 's', name: 'Lux Soap', barcode: '5000', category: null };
const seen = [soap, milk, rice];

describe('the snapshot after a load', () => {
  it.each([
    ['a first load', [], [rice, milk], 10, ['r', 'm']],
    [
      'a load puts its items first, without doubles',
      [rice, milk, soap],
      [soap],
      10,
      ['s', 'r', 'm'],
    ],
    ['the oldest fall off at the limit', [rice, milk], [soap], 2, ['s', 'r']],
  ])('%s', (_, old, loaded, limit, ids) => {
    expect(mergeSeen(old, loaded, limit).map((i) => i._id)).toEqual(ids);
  });

  it('a reloaded item replaces its old copy: prices and stock are the newest seen', () => {
    const before = { ...milk, sellingPricePerPiece: 900 };
    const after = { ...milk, sellingPricePerPiece: 950 };
    expect(mergeSeen([rice, before], [after])).toEqual([after, rice]);
  });

  it('keeps each branch apart under the feature prefix', () => {
    expect(catalogKey('b1')).not.toBe(catalogKey('b2'));
    expect(catalogKey('b1').startsWith(POS_CATALOG_CACHE_PREFIX)).toBe(true);
  });
});

describe('what the grid shows from the snapshot', () => {
  it.each([
    ['everything, by name', '', '', 10, ['Lux Soap', 'Mama Gold Rice 5kg', 'Peak Milk Tin']],
    ['a part of the name, in any case', 'MILK', '', 10, ['Peak Milk Tin']],
    ['a part of the barcode', '61540', '', 10, ['Peak Milk Tin']],
    ['a category given by id', '', 'food', 10, ['Mama Gold Rice 5kg']],
    ['a category embedded in the item', '', 'drinks', 10, ['Peak Milk Tin']],
    ['search and category together', 'rice', 'drinks', 10, []],
    ['no more than the grid holds', '', '', 2, ['Lux Soap', 'Mama Gold Rice 5kg']],
  ])('%s', (_, search, category, limit, names) => {
    expect(matchCatalog(seen, { search, category }, limit).map((i) => i.name)).toEqual(names);
  });

  it.each([
    ['6154000000011', 'Peak Milk Tin'],
    ['5000', 'Lux Soap'],
    ['61540', undefined],
    ['', undefined],
  ])('barcode %j finds %j', (code, name) => {
    expect(findInCatalog(seen, code)?.name).toBe(name);
  });
});
