import { describe, expect, it } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import {
  BLANK_BARCODE_FILTERS,
  barcodeDialogStart,
  barcodeListQuery,
  isLockedBarcode,
  manufacturerChange,
  readBarcodePage,
  sourceLabel,
  type BarcodeFilters,
} from './barcode-rules';

describe('barcode list query', () => {
  it.each<[string, Partial<BarcodeFilters>, object]>([
    ['no filter: only the paging', {}, { page: 1, limit: 20 }],
    [
      'every filter',
      {
        search: 'milo',
        category: 'c1',
        barcodeStatus: 'added',
        barcodeSource: 'MERCAVOLT_GENERATED',
      },
      {
        page: 1,
        limit: 20,
        search: 'milo',
        category: 'c1',
        barcodeStatus: 'added',
        barcodeSource: 'MERCAVOLT_GENERATED',
      },
    ],
    [
      'status alone',
      { barcodeStatus: 'missing' },
      { page: 1, limit: 20, barcodeStatus: 'missing' },
    ],
    [
      'source alone',
      { barcodeSource: 'MANUFACTURER', search: '' },
      { page: 1, limit: 20, barcodeSource: 'MANUFACTURER' },
    ],
  ])('%s', (_, filters, expected) => {
    expect(barcodeListQuery({ ...BLANK_BARCODE_FILTERS, ...filters }, 1, 20)).toEqual(expected);
  });
});

describe('barcode dialog', () => {
  it.each<[string, InventoryItem, { mode: string; text: string }, boolean]>([
    [
      'a manufacturer code',
      { barcode: '5012345678900', barcodeSource: 'MANUFACTURER' },
      { mode: 'manufacturer', text: '5012345678900' },
      false,
    ],
    [
      'no barcode',
      { barcode: null, barcodeSource: null },
      { mode: 'manufacturer', text: '' },
      false,
    ],
    ['a code without a source', { barcode: '123' }, { mode: 'manufacturer', text: '123' }, false],
    [
      'a generated code',
      { barcode: '2000000000015', barcodeSource: 'MERCAVOLT_GENERATED' },
      { mode: 'generate', text: '2000000000015' },
      true,
    ],
  ])('opens on %s', (_, item, start, locked) => {
    expect(barcodeDialogStart(item)).toEqual(start);
    expect(isLockedBarcode(item)).toBe(locked);
  });

  it.each([
    ['', { barcode: null, barcodeSource: null }],
    ['5012345678900', { barcode: '5012345678900', barcodeSource: 'MANUFACTURER' }],
  ])('typed text %j is sent as %j', (text, body) => {
    expect(manufacturerChange(text)).toEqual(body);
  });
});

describe('list texts and answers', () => {
  it.each([
    ['MERCAVOLT_GENERATED', 'Mercavolt Generated'],
    ['MANUFACTURER', 'Manufacturer'],
    [null, '—'],
    ['SUPPLIER', '—'],
  ])('source %j reads %j', (source, label) => {
    expect(sourceLabel(source)).toBe(label);
  });

  it.each([
    ['an empty body', {}, [], { total: 0, page: 1, lastPage: 1, limit: 50 }],
    [
      'a paged answer',
      { data: [{ _id: 'a' }], meta: { total: 51, page: 2, lastPage: 2, limit: 50 } },
      [{ _id: 'a' }],
      { total: 51, page: 2, lastPage: 2, limit: 50 },
    ],
  ])('reads %s', (_, body, rows, meta) => {
    expect(readBarcodePage(body, 50)).toEqual({ rows, meta });
  });
});
