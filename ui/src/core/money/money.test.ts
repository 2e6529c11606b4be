import { describe, expect, it } from 'vitest';
import {
  firstNonZero,
  fromKobo,
  lineKobo,
  lineTotalKobo,
  presentAmount,
  readAmount,
  roundNaira,
  toKobo,
} from './money';

describe('money', () => {
  it.each<[string, unknown, number]>([
    ['a number', 12.5, 12.5],
    ['numeric text', '1500.25', 1500.25],
    ['empty text', '', 0],
    ['null', null, 0],
    ['text that is not a number', 'abc', 0],
    ['infinity', Infinity, 0],
  ])('reads %s as an amount', (_, value, expected) => {
    expect(readAmount(value)).toBe(expected);
  });

  it('tells an absent amount from a zero one', () => {
    expect(presentAmount('')).toBeUndefined();
    expect(presentAmount('x')).toBeUndefined();
    expect(presentAmount('0')).toBe(0);
    expect(firstNonZero(0, '', '250', 100)).toBe(250);
    expect(firstNonZero(null, 0)).toBe(0);
  });

  it.each<[unknown, number]>([
    // What was typed counts, not its binary neighbour: 1.005 is stored as 1.00499…
    [1.005, 101],
    [0.1 + 0.2, 30],
    [2.675, 268],
    // Halves go away from zero, as the service rounds.
    [-1.005, -101],
    [-0.004, 0],
  ])('%s naira is %i kobo', (naira, kobo) => {
    expect(toKobo(naira)).toBe(kobo);
  });

  it.each<[unknown, unknown, unknown, number]>([
    // A price times quarter quantities is rounded once, to the kobo.
    [1000.1, 2.5, 0, 250025],
    [0.1, 0.25, 0, 3],
    [1000.1, 2.5, 0.3, 249995],
    ['350', '1.25', '', 43750],
  ])('%s × %s − %s is %i kobo', (price, quantity, discount, kobo) => {
    expect(lineTotalKobo(price, quantity, discount)).toBe(kobo);
    expect(lineKobo(price, quantity) - toKobo(discount)).toBe(kobo);
  });

  it('keeps amounts to the kobo for sending', () => {
    expect(roundNaira(0.1 + 0.2)).toBe(0.3);
    expect(fromKobo(toKobo('19.999'))).toBe(20);
  });
});
