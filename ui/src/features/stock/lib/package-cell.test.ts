import { describe, expect, it } from 'vitest';
import { PACKAGE_TYPES, type InventoryItem } from '@/core/records/inventory/inventory-item';
import { packageCell } from './package-cell';

const carton = PACKAGE_TYPES[0]!;

describe('package cell', () => {
  it.each<[string, InventoryItem, ReturnType<typeof packageCell>]>([
    ['nothing held shows the dash', { buyingPricePerCarton: 500 }, null],
    [
      'pieces per package alone is enough to show the cell',
      { itemsPerCarton: 12 },
      { count: 0, unit: 'Ctn', perPackage: 12, perLabel: 'p/c', buying: 0, selling: 0 },
    ],
    [
      'count and prices',
      { quantityInCarton: 3, sellingPricePerCarton: 1200, buyingPricePerCarton: 900 },
      { count: 3, unit: 'Ctn', perPackage: 0, perLabel: 'p/c', buying: 900, selling: 1200 },
    ],
  ])('%s', (_name, item, expected) => {
    expect(packageCell(item, carton)).toEqual(expected);
  });

  it('the piece column always shows, one piece per piece', () => {
    expect(packageCell({}, 'Piece')).toEqual({
      count: 0,
      unit: 'Pcs',
      perPackage: 1,
      perLabel: '',
      buying: 0,
      selling: 0,
    });
  });
});
