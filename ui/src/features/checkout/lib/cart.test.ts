import { describe, expect, it } from 'vitest';
import { addToCart, cartTotals, linesAmount, type CartLine } from './cart';
import type { SellableOption } from './sellable-options';

const rice = { _id: 'i1', name: 'Rice 50kg' };
const carton: SellableOption = {
  packageType: 'carton',
  label: 'Carton',
  price: 5000,
  buyPrice: 0,
  availableQty: 2,
};
const piece: SellableOption = { ...carton, packageType: 'piece', label: 'Piece', price: 250 };

function line(sellingPrice: number, quantity: number, discount = 0): CartLine {
  return {
    key: `x-${sellingPrice}-${quantity}`,
    itemId: 'x',
    name: 'x',
    packageType: 'piece',
    sellingPrice,
    quantity,
    discount,
    availableQty: 0,
  };
}

describe('adding to the cart', () => {
  it('the same item and package twice makes one line of 2; another package a second line', () => {
    let cart = addToCart([], rice, carton);
    cart = addToCart(cart, rice, carton);
    cart = addToCart(cart, rice, piece);
    expect(cart.map((l) => [l.key, l.quantity, l.sellingPrice, l.discount])).toEqual([
      ['i1-carton', 2, 5000, 0],
      ['i1-piece', 1, 250, 0],
    ]);
    expect(cart[0]!.availableQty).toBe(2);
  });

  it('a repeated add grows a quarter quantity by a whole unit', () => {
    const cart = addToCart([{ ...addToCart([], rice, carton)[0]!, quantity: 0.25 }], rice, carton);
    expect(cart[0]!.quantity).toBe(1.25);
  });
});

describe('cart totals', () => {
  it.each<[string, CartLine[], unknown, [number, number, number]]>([
    ['discounts larger than the subtotal floor at 0', [line(500, 2, 100)], '1200', [1000, 1300, 0]],
    [
      'quarter quantities of kobo prices stay exact',
      [line(0.1, 3), line(0.2, 1)],
      0,
      [0.5, 0, 0.5],
    ],
    [
      '1.25 cartons and 3 pieces',
      [line(4999.99, 1.25), line(19.99, 3, 0.5)],
      '',
      [6309.96, 0.5, 6309.46],
    ],
    ['an order discount that is not a number counts as 0', [line(100, 1)], 'abc', [100, 0, 100]],
    ['a negative order discount counts as 0', [line(100, 1)], '-50', [100, 0, 100]],
    ['an empty cart', [], 0, [0, 0, 0]],
  ])('%s', (_name, cart, globalDiscount, [subtotal, totalDiscount, totalToPay]) => {
    const totals = cartTotals(cart, globalDiscount);
    expect([totals.subtotal, totals.totalDiscount, totals.totalToPay]).toEqual([
      subtotal,
      totalDiscount,
      totalToPay,
    ]);
  });

  it('a draft amount takes line discounts off but not the order discount', () => {
    expect(linesAmount([line(500, 2, 100), line(300, 1)])).toBe(1200);
  });
});
