import { describe, expect, it } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { optionForKey, scannedOption, sellableOptions } from './sellable-options';

const types = (item: InventoryItem) => sellableOptions(item).map((o) => o.packageType);

describe('sellable options of an item', () => {
  it.each<[string, InventoryItem, string[]]>([
    ['carton with price but no stock offers nothing', { sellingPricePerCarton: 5000 }, []],
    [
      'piece with price and no stock is still offered',
      { sellingPricePerPiece: 250, quantityInPiece: 0 },
      ['piece'],
    ],
    [
      'carton with price and stock',
      { sellingPricePerCarton: 5000, quantityInCarton: 3 },
      ['carton'],
    ],
    ['stock without a price offers nothing', { quantityInCarton: 3, quantityInPiece: 40 }, []],
    [
      'packages come in the order carton, roll, pack, piece',
      {
        sellingPricePerPiece: 100,
        sellingPricePerPack: 900,
        quantityInPack: 2,
        sellingPricePerRoll: 1500,
        quantityInRoll: 1,
        sellingPricePerCarton: 9000,
        quantityInCarton: 1,
      },
      ['carton', 'roll', 'pack', 'piece'],
    ],
    ['boxes are never sold at the checkout', { sellingPricePerBox: 700, quantityInBox: 5 }, []],
    [
      'numbers sent as text are read; unreadable ones count as 0',
      // The service sometimes sends numbers as text.
      {
        sellingPricePerRoll: '1500',
        quantityInRoll: '2',
        sellingPricePerPack: 'n/a',
        quantityInPack: 4,
      } as unknown as InventoryItem,
      ['roll'],
    ],
  ])('%s', (_name, item, expected) => {
    expect(types(item)).toEqual(expected);
  });

  it('carries the label, price, buying price and stock of the package', () => {
    expect(
      sellableOptions({
        sellingPricePerCarton: 9000,
        buyingPricePerCarton: 7500,
        quantityInCarton: 4,
      }),
    ).toEqual([
      { packageType: 'carton', label: 'Carton', price: 9000, buyPrice: 7500, availableQty: 4 },
    ]);
  });
});

describe('the package a scan adds and the number keys', () => {
  const carton = { sellingPricePerCarton: 9000, quantityInCarton: 2 };
  const pack = { sellingPricePerPack: 900, quantityInPack: 5 };
  const piece = { sellingPricePerPiece: 100 };
  const allThree: InventoryItem = { ...carton, ...pack, ...piece };

  it.each<[string, InventoryItem, string | undefined]>([
    ['a piece when pieces are sold', allThree, 'piece'],
    ['the smallest package when pieces are not', { ...carton, ...pack }, 'pack'],
    ['the only package', carton, 'carton'],
    ['nothing when nothing is sellable', {}, undefined],
  ])('a scan adds %s', (_case, item, expected) => {
    expect(scannedOption(sellableOptions(item))?.packageType).toBe(expected);
  });

  it.each([
    ['1', 'carton'],
    ['2', 'pack'],
    ['3', 'piece'],
    ['4', undefined],
    ['0', undefined],
    ['12', undefined],
    ['a', undefined],
    ['', undefined],
  ])('key "%s" picks %s', (key, expected) => {
    expect(optionForKey(sellableOptions(allThree), key)?.packageType).toBe(expected);
  });
});
