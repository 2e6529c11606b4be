import { describe, expect, it } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { addOption, initialCheckoutState, resetTransaction, switchPackage } from './checkout-state';
import { sellableOptions } from './sellable-options';

const rice: InventoryItem = {
  _id: 'rice',
  name: 'Rice',
  sellingPricePerCarton: 40000,
  quantityInCarton: 4,
  sellingPricePerPack: 9000,
  quantityInPack: 10,
  sellingPricePerPiece: 1000,
};
const [carton, pack, piece] = sellableOptions(rice);

function cartOf(state: ReturnType<typeof initialCheckoutState>) {
  return state.cart.map((l) => [l.packageType, l.quantity]);
}

describe('a number key after a scan switches the unit the scan added', () => {
  it.each([
    // pieces in the cart before the scan, switch to, cart after
    ['one scanned piece becomes a carton', 0, carton!, [['carton', 1]]],
    [
      'one of three pieces becomes a pack',
      2,
      pack!,
      [
        ['piece', 2],
        ['pack', 1],
      ],
    ],
    ['the same package changes nothing', 0, piece!, [['piece', 1]]],
  ])('%s', (_case, before, to, expected) => {
    let state = initialCheckoutState();
    for (let i = 0; i < before; i += 1) state = addOption(state, rice, piece!);
    state = addOption(state, rice, piece!);
    expect(cartOf(switchPackage(state, rice, piece!, to))).toEqual(expected);
  });

  it('adds to a carton line already in the cart', () => {
    let state = addOption(initialCheckoutState(), rice, carton!);
    state = addOption(state, rice, piece!);
    expect(cartOf(switchPackage(state, rice, piece!, carton!))).toEqual([['carton', 2]]);
  });

  it('does nothing when the scanned line was removed meanwhile', () => {
    const state = initialCheckoutState();
    expect(switchPackage(state, rice, piece!, carton!)).toBe(state);
  });
});

it('a new transaction forgets the cash received', () => {
  const state = { ...addOption(initialCheckoutState(), rice, piece!), cashReceived: '5000' };
  expect(resetTransaction(state).cashReceived).toBe('');
});
