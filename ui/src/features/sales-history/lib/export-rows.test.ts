import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import type { Sale } from '@/core/records/sales/sale';
import { buildSalesWorkbook } from './export-file';
import { EXPORT_COLUMNS, exportFileName, exportRow, itemsText } from './export-rows';

const createdAt = '2024-05-01T09:30:00.000Z';

const credit: Sale = {
  _id: '65f0c2a1b3d4e5f6a7b8c9d0',
  invoiceNo: 'INV-0042',
  createdAt,
  customerName: 'Ada Obi',
  customerPhone: '08031234567',
  items: [
    { name: 'Rice', quantity: 2 },
    { itemId: { _id: 'i2', name: 'Oil' }, quantity: 1 },
    { name: 'Sugar', quantity: 0.5 },
  ],
  totalAmount: 10250.1 + 0.2, // 10250.300000000001 as stored
  globalDiscount: 300,
  totalDiscount: 450,
  balanceAmount: 4000,
  paymentMethod: 'debt',
  cashierId: { _id: 'u1', name: 'Bola' },
  branchId: { _id: 'b1', branchName: 'Ikeja' },
};

describe('sales export rows', () => {
  it.each<[string, Sale, Partial<Record<(typeof EXPORT_COLUMNS)[number], unknown>>]>([
    [
      'a debt sale with expanded references',
      credit,
      {
        Invoice: 'INV-0042',
        Date: new Date(createdAt).toLocaleString(),
        Customer: 'Ada Obi',
        Phone: '08031234567',
        Items: 'Rice x2, Oil x1, Sugar x0.5',
        Total: 10250.3,
        Discount: 450,
        Balance: 4000,
        Payment: 'Debt',
        Cashier: 'Bola',
        Branch: 'Ikeja',
      },
    ],
    [
      'a bare walk-in sale with ids for references',
      {
        _id: 's9',
        paymentMethod: 'family_wallet',
        globalDiscount: 50,
        cashierId: 'u7',
        branchId: 'b2',
      },
      {
        Invoice: 's9',
        Date: '',
        Customer: 'Walk-in',
        Phone: '',
        Items: '',
        Total: 0,
        Discount: 50,
        Balance: 0,
        Payment: 'Family Wallet',
        Cashier: 'u7',
        Branch: 'b2',
      },
    ],
    [
      'expanded references without names give their ids',
      { _id: 's10', paymentMethod: 'mobile', cashierId: { _id: 'u8' }, branchId: { _id: 'b3' } },
      { Payment: 'mobile', Cashier: 'u8', Branch: 'b3', Discount: 0 },
    ],
  ])('%s', (_, sale, expected) => {
    const row = exportRow(sale);
    expect(Object.keys(row)).toEqual([...EXPORT_COLUMNS]);
    expect(row).toMatchObject(expected);
  });

  it('names an unnamed line "Item"', () => {
    expect(itemsText({ items: [{ quantity: 3 }, { name: 'Milo', quantity: 1.25 }] })).toBe(
      'Item x3, Milo x1.25',
    );
  });

  it.each<[string, 'xlsx' | 'csv', string]>([
    ['2024-05-01T00:00:00.000Z', 'xlsx', 'sales-history-2024-05-01.xlsx'],
    ['2024-05-01T23:59:59.000Z', 'xlsx', 'sales-history-2024-05-01.xlsx'],
    // The name follows the UTC calendar day, not the local one (Lagos is UTC+1).
    ['2024-05-01T23:30:00+01:00', 'csv', 'sales-history-2024-05-01.csv'],
    ['2024-05-02T00:30:00+01:00', 'csv', 'sales-history-2024-05-01.csv'],
  ])('an export at %s in %s is saved as %s', (at, format, name) => {
    expect(exportFileName(format, new Date(at))).toBe(name);
  });

  it('writes one "Sales History" sheet whose CSV keeps the items in one quoted cell', () => {
    const book = buildSalesWorkbook(XLSX, [
      credit,
      { _id: 's2', totalAmount: 700, paymentMethod: 'cash' },
    ]);
    expect(book.SheetNames).toEqual(['Sales History']);
    const sheet = book.Sheets['Sales History']!;
    const csv = XLSX.utils.sheet_to_csv(sheet).split('\n');
    expect(csv[0]).toBe(EXPORT_COLUMNS.join(','));
    expect(csv[1]).toContain('"Rice x2, Oil x1, Sugar x0.5",10250.3,450,4000,Debt,Bola,Ikeja');
    expect(csv[2]).toMatch(/^s2,,Walk-in,,,700,0,0,Cash,,$/);
    // Amounts are numbers in the workbook, not text.
    expect(sheet['F2']).toMatchObject({ t: 'n', v: 10250.3 });
  });

  it('reads back from the written .xlsx file with its sheet name and numbers', () => {
    const bytes = XLSX.write(buildSalesWorkbook(XLSX, [credit]), {
      type: 'array',
      bookType: 'xlsx',
    });
    const book = XLSX.read(bytes, { type: 'array' });
    expect(book.SheetNames).toEqual(['Sales History']);
    expect(XLSX.utils.sheet_to_json(book.Sheets['Sales History']!)).toEqual([exportRow(credit)]);
  });

  it('writes only the header for an empty page', () => {
    const sheet = buildSalesWorkbook(XLSX, []).Sheets['Sales History']!;
    expect(XLSX.utils.sheet_to_csv(sheet)).toBe(EXPORT_COLUMNS.join(','));
  });
});
