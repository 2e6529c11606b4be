import { describe, expect, it } from 'vitest';
import {
  buildAdjustmentBody,
  emptyAdjustment,
  previewStock,
  type AdjustmentForm,
} from './adjustment';

const adj = (over: Partial<AdjustmentForm>): AdjustmentForm => ({ ...emptyAdjustment(), ...over });

describe('adjustment preview', () => {
  it.each<[string, unknown, Partial<AdjustmentForm>, number]>([
    ['increase adds', 10, { adjustmentType: 'increase', quantity: 5 }, 15],
    ['increase from typed text', 10, { adjustmentType: 'increase', quantity: '2.5' }, 12.5],
    ['decrease subtracts', 10, { adjustmentType: 'decrease', quantity: 4 }, 6],
    [
      'decrease larger than the stock stops at 0',
      10,
      { adjustmentType: 'decrease', quantity: 25 },
      0,
    ],
    ['reset to 7 whatever the stock', 120, { adjustmentType: 'reset', quantity: 7 }, 7],
    ['missing stock counts as 0', undefined, { adjustmentType: 'increase', quantity: 3 }, 3],
    ['empty quantity counts as 0', 9, { adjustmentType: 'decrease', quantity: '' }, 9],
  ])('%s', (_name, total, over, expected) => {
    expect(previewStock(total, adj(over))).toBe(expected);
  });
});

describe('adjustment body', () => {
  it.each<[string, Partial<AdjustmentForm>, object]>([
    [
      'empty notes are left out',
      { adjustmentType: 'reset', quantity: '7', reason: 'Physical count correction' },
      { adjustmentType: 'reset', quantity: 7, reason: 'Physical count correction' },
    ],
    [
      'notes go with the body when given',
      { quantity: 3, reason: 'Returned goods', notes: 'from Ada' },
      { adjustmentType: 'increase', quantity: 3, reason: 'Returned goods', notes: 'from Ada' },
    ],
  ])('%s', (_name, over, expected) => {
    expect(buildAdjustmentBody(adj(over))).toStrictEqual(expected);
  });
});
