import { describe, expect, it } from 'vitest';
import type { CartLine } from './cart';
import {
  AMOUNT_RECEIVED_TEXT,
  CUSTOMER_REQUIRED_TEXT,
  NO_BRANCH_TEXT,
  buildSaleRecord,
  checkoutProblem,
  lineDiscountText,
  orderDiscountText,
  splitMismatchText,
  type Transaction,
} from './checkout';

const cartonLine: CartLine = {
  key: 'i1-carton',
  itemId: 'i1',
  name: 'Indomie carton',
  packageType: 'carton',
  sellingPrice: 800,
  quantity: 1.25,
  discount: 0,
  availableQty: 3,
};
const pieceLine: CartLine = {
  key: 'i1-piece',
  itemId: 'i1',
  name: 'Indomie carton',
  packageType: 'piece',
  sellingPrice: 100,
  quantity: 3,
  discount: 50,
  availableQty: 0,
};
const cart: CartLine[] = [cartonLine, pieceLine];
// 800 × 1.25 + 100 × 3 − 50 = 1,250; with ₦250 off the order, 1,000 to pay.

function transaction(change: Partial<Transaction> = {}): Transaction {
  return {
    branchId: 'b1',
    cart,
    customerMode: 'walkin',
    selectedCustomer: null,
    customerName: '',
    customerPhone: '',
    customerEmail: '',
    saveAsCustomer: false,
    globalDiscount: '250',
    paymentMethod: 'CASH',
    splitCash: 0,
    splitBank: 0,
    amountReceived: 0,
    ...change,
  };
}

const saved = { _id: 'c9', name: 'Ngozi Okafor', phone: '08030000000', email: 'ngozi@example.ng' };

describe('checks before a sale goes', () => {
  it.each<[string, Partial<Transaction>, string | null]>([
    ['a plain cash sale passes', {}, null],
    ['no branch', { branchId: '' }, NO_BRANCH_TEXT],
    [
      'split 600.4 + 399.7 rounds to the total',
      { paymentMethod: 'SPLIT', splitCash: '600.4', splitBank: '399.7' },
      null,
    ],
    [
      'split short of the total',
      { paymentMethod: 'SPLIT', splitCash: '600', splitBank: '399.4' },
      splitMismatchText(999.4, 1000),
    ],
    ['split with nothing entered', { paymentMethod: 'SPLIT' }, splitMismatchText(0, 1000)],
    [
      'part payment equal to the total',
      {
        paymentMethod: 'PARTIAL',
        customerName: 'Ada',
        customerPhone: '0803',
        amountReceived: '1000',
      },
      AMOUNT_RECEIVED_TEXT,
    ],
    [
      'part payment of 0',
      { paymentMethod: 'PARTIAL', customerName: 'Ada', customerPhone: '0803', amountReceived: '0' },
      AMOUNT_RECEIVED_TEXT,
    ],
    [
      'part payment that is not a number',
      { paymentMethod: 'PARTIAL', selectedCustomer: saved, amountReceived: 'ten' },
      AMOUNT_RECEIVED_TEXT,
    ],
    [
      'part payment inside the bounds',
      {
        paymentMethod: 'PARTIAL',
        customerName: 'Ada',
        customerPhone: '0803',
        amountReceived: '999.99',
      },
      null,
    ],
    [
      'debt with a name but no phone',
      { paymentMethod: 'DEBT', customerName: 'Ada' },
      CUSTOMER_REQUIRED_TEXT,
    ],
    [
      'debt with a blank phone',
      { paymentMethod: 'DEBT', customerName: 'Ada', customerPhone: '   ' },
      CUSTOMER_REQUIRED_TEXT,
    ],
    [
      'debt with name and phone',
      { paymentMethod: 'DEBT', customerName: 'Ada', customerPhone: '0803' },
      null,
    ],
    ['debt to a saved customer', { paymentMethod: 'DEBT', selectedCustomer: saved }, null],
    ['an order discount of everything left to pay', { globalDiscount: '1250' }, null],
    [
      'an order discount a kobo beyond what is left',
      { globalDiscount: '1250.01' },
      orderDiscountText(1250.01, 1250),
    ],
    [
      'a line discount of its whole line',
      { cart: [{ ...pieceLine, discount: 300 }], globalDiscount: '' },
      null,
    ],
    [
      'a line discount beyond its line, though not beyond the sale',
      { cart: [cartonLine, { ...pieceLine, discount: 301 }], globalDiscount: '' },
      lineDiscountText('Indomie carton', 301, 300),
    ],
    [
      'part payment without a customer is refused before the amount is looked at',
      { paymentMethod: 'PARTIAL', amountReceived: '0' },
      CUSTOMER_REQUIRED_TEXT,
    ],
  ])('%s', (_name, change, expected) => {
    expect(checkoutProblem(transaction(change))).toBe(expected);
  });
});

describe('the sale record sent for each payment method', () => {
  const items = [
    { itemId: 'i1', quantity: 1.25, packageType: 'carton', sellingPrice: 800, discount: 0 },
    { itemId: 'i1', quantity: 3, packageType: 'piece', sellingPrice: 100, discount: 50 },
  ];
  const walkIn = {
    branchId: 'b1',
    customerName: 'Walk-in Customer',
    customerPhone: '',
    customerEmail: '',
    globalDiscount: 250,
    customerType: 'NORMAL',
    saveAsCustomer: false,
  };

  it.each<[string, Partial<Transaction>, Record<string, unknown>]>([
    ['CASH', {}, { items, paymentMethod: 'cash', isSplitPayment: false, ...walkIn }],
    [
      'BANK',
      { paymentMethod: 'BANK' },
      { items, paymentMethod: 'bank', isSplitPayment: false, ...walkIn },
    ],
    [
      'SPLIT',
      { paymentMethod: 'SPLIT', splitCash: '600.4', splitBank: '399.7' },
      {
        items,
        paymentMethod: 'bank',
        isSplitPayment: true,
        splitPayment: { cash: 600.4, bank: 399.7 },
        ...walkIn,
      },
    ],
    [
      'PARTIAL',
      {
        paymentMethod: 'PARTIAL',
        amountReceived: '400',
        customerName: ' Ada Obi ',
        customerPhone: '0803 111 2222',
        saveAsCustomer: true,
      },
      {
        items,
        paymentMethod: 'partial',
        isSplitPayment: false,
        amountPaid: 400,
        ...walkIn,
        customerName: 'Ada Obi',
        customerPhone: '0803 111 2222',
        saveAsCustomer: true,
      },
    ],
    [
      'DEBT to a saved customer (the box is ignored)',
      {
        paymentMethod: 'DEBT',
        customerMode: 'existing',
        selectedCustomer: saved,
        saveAsCustomer: true,
        customerName: 'typed',
      },
      {
        items,
        paymentMethod: 'debt',
        isSplitPayment: false,
        branchId: 'b1',
        customerId: 'c9',
        customerName: 'Ngozi Okafor',
        customerPhone: '08030000000',
        customerEmail: 'ngozi@example.ng',
        globalDiscount: 250,
        customerType: 'NORMAL',
        saveAsCustomer: false,
      },
    ],
  ])('%s', (_name, change, expected) => {
    const record = buildSaleRecord(transaction(change));
    expect(record).toEqual(expected);
    // The members travel in this order; optional ones sit in their place.
    expect(Object.keys(record)).toEqual(Object.keys(expected));
  });

  it('amounts typed past the kobo are sent to the kobo', () => {
    const record = buildSaleRecord(
      transaction({
        paymentMethod: 'SPLIT',
        splitCash: '600.456',
        splitBank: '399.544',
        globalDiscount: '0.005',
      }),
    );
    expect(record.splitPayment).toEqual({ cash: 600.46, bank: 399.54 });
    expect(record.globalDiscount).toBe(0.01);
  });
});
