import { describe, expect, it } from 'vitest';
import type { Sale } from '@/core/records/sales/sale';
import { orderIdOfTab, orderTab } from '@/core/records/sales/sale-tabs';
import {
  orderBranch,
  orderCashier,
  orderLine,
  orderSummary,
  orderTitle,
  paymentBadge,
} from './order-details';

describe('order details', () => {
  it.each<[Sale, string]>([
    [{ _id: '65f0c2a1b3d4e5f6c9d0e1f2' }, 'Order C9D0E1F2'],
    [{ _id: '65f0c2a1b3d4e5f6c9d0e1f2', invoiceNo: 'INV-0042' }, 'Order INV-0042'],
    [{ id: 'abc' }, 'Order ABC'],
  ])('titles %j as %s', (sale, title) => {
    expect(orderTitle(sale)).toBe(title);
  });

  it.each<[unknown, string, string]>([
    ['cash', 'CASH', 'badge badge-success'],
    ['bank', 'BANK', 'badge badge-info'],
    ['partial', 'PARTIAL', 'badge badge-warning'],
    ['debt', 'DEBT', 'badge badge-danger'],
    ['family_wallet', 'FAMILY_WALLET', 'badge badge-info'],
    [undefined, '', 'badge badge-info'],
  ])('shows the %s payment as %s in %s', (method, text, className) => {
    expect(paymentBadge(method)).toEqual({ text, className });
  });

  it('opens and reads the details tab of a sale', () => {
    expect(orderTab({ _id: 's1', invoiceNo: 'INV-1' })).toEqual({
      id: 'sale_detail:s1',
      title: 'INV-1',
      params: { saleId: 's1' },
    });
    expect(orderTab({ _id: 's2' })?.title).toBe('Order');
    expect(orderTab({})).toBeNull();
    expect(orderIdOfTab('sale_detail:s1', { saleId: 's1' })).toBe('s1');
    // A tab restored without its parameters still knows its sale.
    expect(orderIdOfTab('sale_detail:s7', {})).toBe('s7');
  });

  it('names branch and cashier from the expanded records, else falls back', () => {
    expect(orderBranch({ branchId: { branchName: 'Ikeja', location: 'Lagos' } })).toBe('Ikeja');
    expect(orderBranch({ branchId: { location: 'Lagos' } })).toBe('Lagos');
    expect(orderBranch({ branchId: 'b1' })).toBe('—');
    expect(orderCashier({ cashierId: { name: 'Bola' }, salesperson: 'Tunde' })).toBe('Bola');
    expect(orderCashier({ cashierId: 'u1', salesperson: 'Tunde' })).toBe('Tunde');
    expect(orderCashier({})).toBe('—');
  });

  it('totals each line less its discount, exactly', () => {
    expect(
      orderLine({
        itemId: { name: 'Peak Milk' },
        name: 'old',
        quantity: 2.5,
        sellingPrice: 1000,
        discount: 200,
      }),
    ).toEqual({
      name: 'Peak Milk',
      packageType: '—',
      quantity: 2.5,
      unitPrice: 1000,
      discount: 200,
      total: 2300,
    });
    expect(orderLine({ quantity: 3, sellingPrice: 0.1, packageType: 'piece' })).toMatchObject({
      name: 'Item',
      packageType: 'piece',
      total: 0.3,
    });
  });

  it.each<[string, Sale, ReturnType<typeof orderSummary>]>([
    [
      'a part payment: subtotal before line discounts, discount from the order',
      {
        paymentMethod: 'partial',
        items: [
          { quantity: 3, sellingPrice: 0.1, discount: 0.05 },
          { quantity: 1.25, sellingPrice: 12000, discount: 500 },
        ],
        globalDiscount: 100,
        totalDiscount: 600.05,
        totalAmount: 14400.25,
        amountPaid: 10000,
        balanceAmount: 4400.25,
      },
      {
        subtotal: 15000.3,
        discount: 100,
        total: 14400.25,
        owed: { paid: 10000, balance: 4400.25 },
        split: null,
      },
    ],
    [
      'a split payment with no order discount but line discounts',
      {
        paymentMethod: 'bank',
        isSplitPayment: true,
        splitPayment: { cash: 600.4, bank: 399.7 },
        items: [{ quantity: 1, sellingPrice: 1100, discount: 100 }],
        globalDiscount: 0,
        totalDiscount: 100,
        total: 1000,
      },
      {
        subtotal: 1100,
        discount: 100,
        total: 1000,
        owed: null,
        split: { cash: 600.4, bank: 399.7 },
      },
    ],
    [
      'a debt sale with nothing recorded',
      { paymentMethod: 'debt' },
      { subtotal: 0, discount: 0, total: 0, owed: { paid: 0, balance: 0 }, split: null },
    ],
  ])('%s', (_, sale, expected) => {
    expect(orderSummary(sale)).toEqual(expected);
  });
});
