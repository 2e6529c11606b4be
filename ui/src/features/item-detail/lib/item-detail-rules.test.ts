import { describe, expect, it } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import {
  adjustedBy,
  adjustmentTypeLabel,
  infoParts,
  itemStats,
  pricingRows,
  readDetails,
  readHistory,
  reasonText,
  tabItemId,
} from './item-detail-rules';

describe('information line', () => {
  it.each<[string, InventoryItem, string[]]>([
    [
      'embedded category and branch, size and a generated code',
      {
        category: { _id: 'c1', name: 'Dairy' },
        branchId: { _id: 'b1', branchName: 'Ikeja' },
        size: '400g',
        barcode: '2000000000015',
        barcodeSource: 'MERCAVOLT_GENERATED',
      },
      [
        'Category: Dairy',
        'Branch: Ikeja',
        'Size: 400g',
        'Barcode: 2000000000015 (Mercavolt Generated)',
      ],
    ],
    [
      'a bare category id is shown as it stands; a bare branch id is not shown',
      { category: 'c77', branchId: 'b1', barcode: '501', barcodeSource: 'MANUFACTURER' },
      ['Category: c77', 'Barcode: 501 (Manufacturer)'],
    ],
    [
      'a branch embedded under its other name',
      { branchId: { _id: 'b2', name: 'Yaba' } },
      ['Category: Uncategorized', 'Branch: Yaba', 'Barcode: Not set'],
    ],
    [
      'a code without a source counts as the manufacturer’s',
      { category: null, barcode: '777' },
      ['Category: Uncategorized', 'Barcode: 777 (Manufacturer)'],
    ],
  ])('%s', (_name, item, parts) => {
    expect(infoParts(item)).toEqual(parts);
  });
});

describe('packaging and pricing', () => {
  it.each<[string, InventoryItem, [string, number, string, string][]]>([
    [
      'cartons and pieces, in the order Carton, Roll, Pack, Piece',
      {
        quantityInPiece: 6,
        buyingPricePerPiece: 750,
        sellingPricePerPiece: 1000,
        quantityInCarton: 2,
        buyingPricePerCarton: 9000,
        sellingPricePerCarton: 12000,
      },
      [
        ['Carton', 2, '₦9,000', '₦12,000'],
        ['Piece', 6, '₦750', '₦1,000'],
      ],
    ],
    ['a unit listed on a price alone', { sellingPricePerPack: 450 }, [['Pack', 0, '₦0', '₦450']]],
    [
      'an item with only box data has no box row',
      { quantityInBox: 3, buyingPricePerBox: 500, sellingPricePerBox: 700 },
      [],
    ],
    ['nothing held, nothing listed', {}, []],
  ])('%s', (_name, item, rows) => {
    expect(pricingRows(item).map((r) => [r.unit, r.quantity, r.buyPrice, r.sellPrice])).toEqual(
      rows,
    );
  });
});

describe('reading answers', () => {
  it.each<[string, unknown, boolean]>([
    ['an item in data', { data: { _id: 'i1', name: 'Milo' } }, true],
    ['a bare item', { _id: 'i1', name: 'Milo' }, true],
    ['an empty object', {}, false],
    ['an empty data wrapper', { data: {} }, false],
    ['nothing', null, false],
  ])('details: %s', (_name, body, found) => {
    expect(readDetails(body) !== null).toBe(found);
  });

  it.each<[string, unknown, number]>([
    ['a plain list', [{ _id: 'a' }, { _id: 'b' }], 2],
    ['a list in data', { data: [{ _id: 'a' }] }, 1],
    ['no list', { data: null }, 0],
    ['nothing', undefined, 0],
  ])('history: %s', (_name, body, count) => {
    expect(readHistory(body)).toHaveLength(count);
  });

  it('counters missing from the stats read 0', () => {
    expect(itemStats({ stats: { totalIncreased: 12 } })).toEqual({
      totalAdjustments: 0,
      totalIncreased: 12,
      totalDecreased: 0,
    });
    expect(itemStats({})).toEqual({ totalAdjustments: 0, totalIncreased: 0, totalDecreased: 0 });
  });

  it('takes the item id from the tab parameters, else from the tab id', () => {
    expect(tabItemId('item_detail:i9', { itemId: 'i1' })).toBe('i1');
    expect(tabItemId('item_detail:i9', {})).toBe('i9');
  });
});

describe('history rows', () => {
  it.each<[string, Parameters<typeof reasonText>[0], string, string, string]>([
    [
      'with notes and a user',
      {
        adjustmentType: 'increase',
        reason: 'New stock received',
        notes: 'from Nestle',
        updatedBy: { name: 'Ada' },
      },
      'Increase',
      'New stock received — from Nestle',
      'Ada',
    ],
    [
      'without notes or user',
      { adjustmentType: 'reset', reason: 'Stock count' },
      'Reset',
      'Stock count',
      '—',
    ],
    [
      'empty notes',
      { adjustmentType: 'decrease', reason: 'Damaged', notes: '' },
      'Decrease',
      'Damaged',
      '—',
    ],
  ])('%s', (_name, entry, type, reason, by) => {
    expect([
      adjustmentTypeLabel(entry.adjustmentType),
      reasonText(entry),
      adjustedBy(entry),
    ]).toEqual([type, reason, by]);
  });
});
