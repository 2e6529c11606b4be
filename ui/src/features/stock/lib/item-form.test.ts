import { describe, expect, it } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import {
  asksForNewBarcode,
  chooseBarcodeMode,
  buildItemPayload,
  emptyItemForm,
  itemToForm,
  setPackagePrice,
  totalPieces,
  type ItemFormState,
} from './item-form';

type BarcodeModeStep = ItemFormState['barcodeMode'];

const form = (over: Partial<ItemFormState>): ItemFormState => ({ ...emptyItemForm(), ...over });

describe('total in pieces', () => {
  it.each<[string, Partial<ItemFormState>, number]>([
    [
      '2 cartons of 12, 1 box with a cleared pieces count, 5 loose',
      {
        hasCartons: true,
        quantityInCarton: 2,
        itemsPerCarton: 12,
        hasBoxes: true,
        quantityInBox: 1,
        itemsPerBox: 0,
        quantityInPiece: 5,
      },
      30,
    ],
    ['unticked packages do not count', { quantityInCarton: 3, itemsPerCarton: 10 }, 0],
    [
      'typed text is read as numbers',
      { hasRolls: true, quantityInRoll: '3', itemsPerRoll: '4' },
      12,
    ],
    [
      'empty or unreadable counts read as 0, empty per-package as 1',
      { hasPacks: true, quantityInPack: 'x', hasRolls: true, quantityInRoll: 2, itemsPerRoll: '' },
      2,
    ],
    ['loose pieces alone, in quarters', { quantityInPiece: '2.75' }, 2.75],
  ])('%s', (_name, over, expected) => {
    expect(totalPieces(form(over))).toBe(expected);
  });
});

describe('piece-price auto-fill', () => {
  it('fills the piece selling price from a carton price while not edited', () => {
    const f = setPackagePrice(
      form({ hasCartons: true, itemsPerCarton: 12 }),
      'Carton',
      'sellingPrice',
      1000,
      false,
    );
    expect(f.sellingPricePerCarton).toBe(1000);
    expect(f.sellingPricePerPiece).toBe(83.33);
    expect(f.buyingPricePerPiece).toBe(0);
  });

  it.each<[string, Partial<ItemFormState>, Parameters<typeof setPackagePrice>, number, number]>([
    // [name, start form, (key, field, value, edited), expected buy/piece, expected sell/piece]
    [
      'halves round up',
      { itemsPerBox: 8 },
      [emptyItemForm(), 'Box', 'buyingPrice', 1, false],
      0.13,
      0,
    ],
    [
      'binary noise does not round a half down',
      { itemsPerRoll: 1 },
      [emptyItemForm(), 'Roll', 'buyingPrice', 1.005, false],
      1.01,
      0,
    ],
    [
      'a buying change also refreshes the selling piece price',
      { itemsPerPack: 4, sellingPricePerPack: 100 },
      [emptyItemForm(), 'Pack', 'buyingPrice', 60, false],
      15,
      25,
    ],
    [
      'pieces per package 0 divides by 1',
      { itemsPerCarton: 0 },
      [emptyItemForm(), 'Carton', 'sellingPrice', 500, false],
      0,
      500,
    ],
    [
      'no change after a manual piece price',
      { itemsPerCarton: 12, sellingPricePerPiece: 90 },
      [emptyItemForm(), 'Carton', 'sellingPrice', 1000, true],
      0,
      90,
    ],
  ])('%s', (_name, over, [, key, field, value, edited], buy, sell) => {
    const f = setPackagePrice(form(over), key, field, value, edited);
    expect([f.buyingPricePerPiece, f.sellingPricePerPiece]).toEqual([buy, sell]);
  });

  it('the last package price changed wins, and a later per-package change recomputes nothing', () => {
    let f = form({ itemsPerCarton: 10, itemsPerBox: 4 });
    f = setPackagePrice(f, 'Carton', 'sellingPrice', 1000, false);
    f = setPackagePrice(f, 'Box', 'sellingPrice', 600, false);
    expect(f.sellingPricePerPiece).toBe(150);
    f = { ...f, itemsPerBox: 3 };
    expect(f.sellingPricePerPiece).toBe(150);
  });
});

describe('item to form', () => {
  it('copies fields and takes ids from embedded records', () => {
    const f = itemToForm({
      name: 'Milo 500g',
      branchId: { _id: 'b1', branchName: 'Ikeja' },
      category: 'c1',
      barcode: '2001234567893',
      barcodeSource: 'MERCAVOLT_GENERATED',
      quantityInPiece: 4,
      sellingPricePerPiece: 250,
    });
    expect(f).toMatchObject({
      name: 'Milo 500g',
      size: '',
      branchId: 'b1',
      category: 'c1',
      barcode: '2001234567893',
      barcodeMode: 'generate',
      quantityInPiece: 4,
      buyingPricePerPiece: 0,
      sellingPricePerPiece: 250,
      itemsPerCarton: 1,
    });
  });

  it.each<[string, InventoryItem, Partial<ItemFormState>]>([
    [
      'box selling price alone ticks boxes',
      { sellingPricePerBox: 900 },
      { hasBoxes: true, sellingPricePerBox: 900 },
    ],
    ['box buying price alone ticks boxes', { buyingPricePerBox: 700 }, { hasBoxes: true }],
    [
      'carton price alone does not tick cartons',
      { sellingPricePerCarton: 900 },
      { hasCartons: false },
    ],
    ['roll count ticks rolls', { quantityInRoll: 2 }, { hasRolls: true, itemsPerRoll: 1 }],
    [
      'pack pieces-per-package ticks packs',
      { itemsPerPack: 6 },
      { hasPacks: true, itemsPerPack: 6 },
    ],
    [
      'nothing held leaves every package clear',
      {},
      { hasCartons: false, hasRolls: false, hasPacks: false, hasBoxes: false },
    ],
    [
      'manufacturer source',
      { barcodeSource: 'MANUFACTURER', barcode: '5012345678900' },
      { barcodeMode: 'manufacturer' },
    ],
    ['no source is no barcode mode', { barcode: '123' }, { barcodeMode: 'none', barcode: '123' }],
    ['embedded category object', { category: { _id: 'c9', name: 'Drinks' } }, { category: 'c9' }],
    [
      'stored batch and expiry day',
      { batchNumber: 'LOT-7', expiryDate: '2027-01-15' },
      { batchNumber: 'LOT-7', expiryDate: '2027-01-15' },
    ],
    [
      'an expiry sent with a time keeps its day',
      { expiryDate: '2027-01-15T00:00:00.000Z' },
      { expiryDate: '2027-01-15' },
    ],
    [
      'no batch or expiry, or null ones',
      { batchNumber: null, expiryDate: null },
      { batchNumber: '', expiryDate: '' },
    ],
  ])('%s', (_name, item, expected) => {
    expect(itemToForm(item)).toMatchObject(expected);
  });

  it('saving an item whose only carton data is a price sends the carton prices as 0', () => {
    const payload = buildItemPayload(itemToForm({ name: 'x', sellingPricePerCarton: 900 }));
    expect(payload.sellingPricePerCarton).toBe(0);
  });
});

describe('payload building', () => {
  it('sends every member in order, with totals and a cleared per-package kept as 0', () => {
    const payload = buildItemPayload(
      form({
        name: 'Peak Milk',
        branchId: 'b1',
        category: 'c1',
        size: '400g',
        hasCartons: true,
        quantityInCarton: 2,
        itemsPerCarton: 12,
        buyingPricePerCarton: 9000,
        sellingPricePerCarton: '12000',
        hasBoxes: true,
        quantityInBox: 1,
        itemsPerBox: 0,
        quantityInPiece: 5,
        buyingPricePerPiece: '750',
        sellingPricePerPiece: 1000,
      }),
    );
    expect(Object.keys(payload).slice(0, 10)).toEqual([
      'name',
      'branchId',
      'category',
      'size',
      'totalQuantity',
      'quantityInCarton',
      'itemsPerCarton',
      'piecesPerCarton',
      'buyingPricePerCarton',
      'sellingPricePerCarton',
    ]);
    expect(Object.keys(payload).slice(-7)).toEqual([
      'quantityInPiece',
      'buyingPricePerPiece',
      'sellingPricePerPiece',
      'barcode',
      'barcodeSource',
      'batchNumber',
      'expiryDate',
    ]);
    expect(Object.keys(payload).filter((k) => k.startsWith('quantityIn'))).toEqual([
      'quantityInCarton',
      'quantityInRoll',
      'quantityInPack',
      'quantityInBox',
      'quantityInPiece',
    ]);
    expect(payload).toMatchObject({
      totalQuantity: 30,
      piecesPerCarton: 12,
      sellingPricePerCarton: 12000,
      itemsPerBox: 0,
      piecesPerBox: 0,
      buyingPricePerPiece: 750,
      barcode: null,
      barcodeSource: null,
    });
  });

  it('a cleared flag sends all five package fields as 0 even after values were typed', () => {
    const payload = buildItemPayload(
      form({
        hasRolls: false,
        quantityInRoll: 3,
        itemsPerRoll: 10,
        buyingPricePerRoll: 500,
        sellingPricePerRoll: 800,
      }),
    );
    expect([
      payload.quantityInRoll,
      payload.itemsPerRoll,
      payload.piecesPerRoll,
      payload.buyingPricePerRoll,
      payload.sellingPricePerRoll,
    ]).toEqual([0, 0, 0, 0, 0]);
  });

  it.each<[string, Partial<ItemFormState>, string | null, string | null, boolean]>([
    [
      'manufacturer with a code',
      { barcodeMode: 'manufacturer', barcode: '501234' },
      '501234',
      'MANUFACTURER',
      false,
    ],
    [
      'manufacturer left empty',
      { barcodeMode: 'manufacturer', barcode: '' },
      null,
      'MANUFACTURER',
      false,
    ],
    [
      'generate with no code yet',
      { barcodeMode: 'generate', barcode: '' },
      null,
      'MERCAVOLT_GENERATED',
      true,
    ],
    [
      'generate on an item that has a code',
      { barcodeMode: 'generate', barcode: '2000000000015' },
      '2000000000015',
      'MERCAVOLT_GENERATED',
      false,
    ],
    [
      'no barcode drops a typed code',
      { barcodeMode: 'none', barcode: '501234' },
      null,
      null,
      false,
    ],
  ])('barcode mode: %s', (_name, over, barcode, source, asks) => {
    const f = form(over);
    expect(buildItemPayload(f)).toMatchObject({ barcode, barcodeSource: source });
    expect(asksForNewBarcode(f)).toBe(asks);
  });

  it.each<[string, Partial<ItemFormState>, string | null, string | null]>([
    ['both given', { batchNumber: 'LOT-2291', expiryDate: '2027-03-01' }, 'LOT-2291', '2027-03-01'],
    ['spaces around the batch are dropped', { batchNumber: '  B7 ' }, 'B7', null],
    ['emptied fields clear what is stored', { batchNumber: '', expiryDate: '' }, null, null],
    [
      'a batch of spaces is none',
      { batchNumber: '   ', expiryDate: '2026-12-31' },
      null,
      '2026-12-31',
    ],
  ])('batch and expiry: %s', (_name, over, batchNumber, expiryDate) => {
    expect(buildItemPayload(form(over))).toMatchObject({ batchNumber, expiryDate });
  });

  it('reads empty or unreadable piece fields as 0', () => {
    expect(
      buildItemPayload(
        form({ quantityInPiece: '', buyingPricePerPiece: 'abc', sellingPricePerPiece: '' }),
      ),
    ).toMatchObject({ quantityInPiece: 0, buyingPricePerPiece: 0, sellingPricePerPiece: 0 });
  });
});

describe('barcode mode buttons', () => {
  const manufactured: InventoryItem = { barcode: '5012345678900', barcodeSource: 'MANUFACTURER' };
  const generated: InventoryItem = {
    barcode: '2001234567893',
    barcodeSource: 'MERCAVOLT_GENERATED',
  };
  it.each<[string, InventoryItem | null, BarcodeModeStep[], string]>([
    ['a manufacturer code is not offered as a generated one', manufactured, ['generate'], ''],
    [
      'and comes back when leaving generate mode',
      manufactured,
      ['generate', 'manufacturer'],
      '5012345678900',
    ],
    ['a generated code stays in generate mode', generated, ['none', 'generate'], '2001234567893'],
    [
      'a typed code survives switching to none and back',
      null,
      ['manufacturer', 'none', 'manufacturer'],
      'typed',
    ],
    ['a new item in generate mode asks for a code', null, ['generate'], ''],
  ])('%s', (_name, item, steps, expected) => {
    let f = item ? itemToForm(item) : emptyItemForm();
    for (const mode of steps) {
      f = chooseBarcodeMode(f, mode, item);
      if (mode === 'manufacturer' && item === null && f.barcode === '')
        f = { ...f, barcode: 'typed' };
    }
    expect(f.barcode).toBe(expected);
    expect(f.barcodeMode).toBe(steps[steps.length - 1]);
  });
});
