import { describe, expect, it } from 'vitest';
import type { Sale } from '@/core/records/sales/sale';
import type { User } from '@/core/session/user';
import { pdfImageBox } from './receipt-output';
import {
  categoryText,
  deriveReceipt,
  pdfFileName,
  printTitle,
  receiptBranch,
  receiptNumber,
} from './receipt-values';

const NOW = new Date('2025-05-01T09:30:00Z');

describe('receipt number and file names', () => {
  it.each<[string, Sale, string, string, string]>([
    [
      'invoice number',
      { invoiceNo: 'INV-0042', _id: 'x' },
      'INV-0042',
      'Receipt_INV-0042',
      'Receipt_INV-0042.pdf',
    ],
    [
      'last 8 of _id, upper case',
      { _id: '65f0c2a1b3d4e5f6a7b8c9d0' },
      'A7B8C9D0',
      'Receipt',
      'Receipt_A7B8C9D0.pdf',
    ],
    [
      'id before _id',
      { id: 'abcdef123456', _id: 'zzzzzzzzzzzz' },
      'EF123456',
      'Receipt',
      'Receipt_EF123456.pdf',
    ],
    [
      'a queued sale keeps its provisional number',
      { _id: 'PENDING-1714555800000', invoiceNo: 'PENDING-1714555800000' },
      'PENDING-1714555800000',
      'Receipt_PENDING-1714555800000',
      'Receipt_PENDING-1714555800000.pdf',
    ],
    ['no number at all', {}, '', 'Receipt', 'Receipt_RECEIPT.pdf'],
  ])('%s', (_name, sale, number, title, file) => {
    expect(receiptNumber(sale)).toBe(number);
    expect(printTitle(sale)).toBe(title);
    expect(pdfFileName(sale)).toBe(file);
  });
});

describe('line category', () => {
  it.each<[unknown, string]>([
    [{ name: 'Drinks' }, 'Drinks'],
    [{ NAME: 'Grains' }, 'Grains'],
    ['{"_id":"c1","name":"Beverages"}', 'Beverages'],
    ['{"NAME":"Snacks"}', 'Snacks'],
    ['{not json', ''],
    ['Provisions', 'Provisions'],
    [null, ''],
    [42, ''],
  ])('%j reads %j', (category, expected) => {
    expect(categoryText(category)).toBe(expected);
  });
});

describe('receipt lines', () => {
  it('2.5 × ₦1,000 with ₦200 off reads 2.5, 1000 and 2300; names and categories fall back', () => {
    const values = deriveReceipt(
      {
        items: [
          { name: 'Rice', quantity: 2.5, sellingPrice: 1000, discount: 200, packageType: 'carton' },
          {
            itemId: { _id: 'i2', name: 'Garri', category: '{"name":"Grains"}' },
            qty: 3,
            price: 19.99,
            packageType: 'piece',
          },
          {},
        ],
      },
      null,
      null,
      NOW,
    );
    expect(values.lines).toEqual([
      {
        name: 'Rice',
        packageType: 'carton',
        category: '',
        quantity: 2.5,
        unitPrice: 1000,
        lineTotal: 2300,
      },
      {
        name: 'Garri',
        packageType: 'piece',
        category: 'Grains',
        quantity: 3,
        unitPrice: 19.99,
        lineTotal: 59.97,
      },
      { name: 'Item', packageType: '', category: '', quantity: 1, unitPrice: 0, lineTotal: 0 },
    ]);
  });

  it('a sale without items has no lines', () => {
    expect(deriveReceipt({}, null, null, NOW).lines).toEqual([]);
  });
});

describe('branch on the receipt', () => {
  const ikeja = { _id: 'b1', name: 'Ikeja', address: '1 Allen Ave', phone: '0801' };
  const yaba = {
    _id: 'b2',
    branchName: 'Yaba',
    location: 'Herbert Macaulay Way',
    email: 'yaba@x.ng',
  };

  it.each<[string, User | null, Record<string, unknown>, Sale, string | undefined]>([
    [
      "the user's own branch",
      { branchId: 'b2', business: { branches: [ikeja, yaba] } },
      {},
      {},
      'b2',
    ],
    [
      'a branch id found in no list gives the first branch',
      { branchId: 'b9', business: { branches: [ikeja, yaba] } },
      {},
      {},
      'b1',
    ],
    [
      "the business's branches when the user's business has none",
      { branchId: 'b2' },
      { branches: [ikeja, yaba] },
      {},
      'b2',
    ],
    [
      'the expanded branch of the sale as a last resort',
      { branchId: 'b2' },
      {},
      { branchId: yaba },
      'b2',
    ],
    ['nothing at all', null, {}, { branchId: 'b2' }, undefined],
  ])('%s', (_name, user, business, sale, expected) => {
    expect(receiptBranch(user, business, sale)?._id).toBe(expected);
  });

  it("a user whose branch id is not listed gets the first branch's name and contacts", () => {
    const values = deriveReceipt(
      {},
      { branchId: 'b9', name: 'Bola', business: { name: 'Ade Stores', branches: [ikeja, yaba] } },
      null,
      NOW,
    );
    expect([
      values.businessName,
      values.branchName,
      values.address,
      values.phone,
      values.cashier,
    ]).toEqual(['Ade Stores', 'Ikeja', '1 Allen Ave', '0801', 'Bola']);
  });
});

describe('business identity and payment', () => {
  it.each<[string, User | null, unknown, string]>([
    ['profile data name', { name: 'Bola' }, { data: { name: 'Ade Stores Ltd' } }, 'Ade Stores Ltd'],
    ['profile businessName', null, { businessName: 'Kemi Fabrics' }, 'Kemi Fabrics'],
    [
      "user's business",
      { business: { name: 'Obi & Sons' }, businessName: 'x' },
      null,
      'Obi & Sons',
    ],
    ["user's businessName", { businessName: 'Bayo Mart', name: 'Bayo' }, null, 'Bayo Mart'],
    ["user's name", { name: 'Bayo' }, null, 'Bayo'],
    ['nothing', null, null, 'Mercavolt Merchant'],
  ])('business name from %s', (_name, user, profile, expected) => {
    expect(deriveReceipt({}, user, profile as never, NOW).businessName).toBe(expected);
  });

  it.each<[string, Sale, number, number, string]>([
    ['total first', { total: 900, totalAmount: 1000, globalDiscount: 100 }, 900, 100, 'cash'],
    [
      'a zero total gives way',
      { total: 0, totalAmount: 1000, totalDiscount: 50, method: 'BANK' },
      1000,
      50,
      'bank',
    ],
    [
      'subtotal last, numbers sent as text',
      { subtotal: '750', paymentMethod: 'Partial' } as unknown as Sale,
      750,
      0,
      'partial',
    ],
    ['none', {}, 0, 0, 'cash'],
  ])('%s', (_name, sale, total, discount, method) => {
    const v = deriveReceipt(sale, null, null, NOW);
    expect([v.total, v.discount, v.method]).toEqual([total, discount, method]);
  });

  it('split amounts only for a split payment; the pending mark only for queued sales', () => {
    const split = deriveReceipt(
      { _id: 'PENDING-1', isSplitPayment: true, splitPayment: { cash: 600.4, bank: 399.7 } },
      null,
      null,
      NOW,
    );
    expect(split.split).toEqual({ cash: 600.4, bank: 399.7 });
    expect(split.pending).toBe(true);
    const notSplit = deriveReceipt(
      { _id: 's1', splitPayment: { cash: 1, bank: 2 } },
      null,
      null,
      NOW,
    );
    expect(notSplit.split).toBeNull();
    expect(notSplit.pending).toBe(false);
  });

  it.each([
    [
      'a cash sale with the cash typed in',
      { cashReceived: 2500, changeDue: 150 },
      { received: 2500, change: 150 },
    ],
    ['an exact payment', { cashReceived: 2350, changeDue: 0 }, { received: 2350, change: 0 }],
    ['a sale read back from the service', {}, null],
    ['half the pair', { cashReceived: 2500 }, null],
  ])('cash received and change: %s', (_case, sale, expected) => {
    expect(deriveReceipt(sale, null, null, NOW).tendered).toEqual(expected);
  });

  it('the logo hint depends on the business having a logo of its own', () => {
    expect(deriveReceipt({}, null, { logo: 'https://cdn/x.png' }, NOW).businessLogo).toBe(
      'https://cdn/x.png',
    );
    expect(deriveReceipt({}, null, { name: 'x' }, NOW).businessLogo).toBeNull();
  });
});

describe('PDF placement', () => {
  it.each([
    [750, 1500, 190, 277],
    [750, 900, 190, 228],
  ])('a %s × %s canvas lands %s mm wide and %s mm high', (w, h, width, height) => {
    const box = pdfImageBox(w, h);
    expect([box.x, box.y, box.width, box.height]).toEqual([10, 10, width, height]);
  });
});
