import { describe, expect, it } from 'vitest';
import { commitQuantityText, filterQuantityInput, formatQuantity, stepQuantity } from './quantity';

describe('quantity steps', () => {
  it.each([
    [1, 1, 1.25],
    [0.25, -1, 0.25],
    [0.5, -1, 0.25],
    [2, -1, 1.75],
    // A line grown by whole adds keeps its quarters when stepped.
    [3.25, 1, 3.5],
  ] as const)('%s stepped by %s gives %s', (from, direction, expected) => {
    expect(stepQuantity(from, direction)).toBe(expected);
  });
});

describe('typed quantities settle on the nearest quarter, at least 0.25', () => {
  it.each([
    ['0.3', 0.25],
    ['0.4', 0.5],
    ['0', 0.25],
    ['', 0.25],
    ['.', 0.25],
    ['0.1', 0.25],
    ['0.125', 0.25],
    ['1.125', 1.25],
    ['2.6', 2.5],
    ['2.63', 2.75],
    ['1000', 1000],
  ])('%j gives %s', (text, expected) => {
    expect(commitQuantityText(text)).toBe(expected);
  });
});

describe('typing into the quantity field', () => {
  it.each([
    ['', '1a', '1'],
    ['1', '1.', '1.'],
    ['1.2', '1.2.', '1.2'],
    ['', '-3', '3'],
    ['', '1,5', '15'],
  ])('from %j typing %j leaves %j', (previous, next, expected) => {
    expect(filterQuantityInput(previous, next)).toBe(expected);
  });
});

describe('quantity display', () => {
  it.each([
    [1, '1'],
    [12, '12'],
    [0.5, '0.50'],
    [1.25, '1.25'],
  ])('%s shows as %s', (quantity, expected) => {
    expect(formatQuantity(quantity)).toBe(expected);
  });
});
