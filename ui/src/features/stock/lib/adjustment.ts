import type { AdjustmentType, StockAdjustment } from '@/core/records/inventory/inventory-service';
import { readAmount as readNumber } from '@/core/money/money';
import type { FormNumber } from './item-form';

export const PRESET_REASONS = [
  'Physical count correction',
  'Damaged/Expired goods',
  'New stock received',
  'Returned goods',
  'Theft/Loss',
] as const;

export interface AdjustmentForm {
  adjustmentType: AdjustmentType;
  quantity: FormNumber;
  reason: string;
  notes: string;
}

export function emptyAdjustment(): AdjustmentForm {
  return { adjustmentType: 'increase', quantity: 0, reason: '', notes: '' };
}

/** The stock after the adjustment; a decrease never goes below 0. */
export function previewStock(totalQuantity: unknown, form: AdjustmentForm): number {
  const current = readNumber(totalQuantity);
  const quantity = readNumber(form.quantity);
  switch (form.adjustmentType) {
    case 'increase':
      return current + quantity;
    case 'decrease':
      return Math.max(0, current - quantity);
    case 'reset':
      return quantity;
  }
}

export function buildAdjustmentBody(form: AdjustmentForm): StockAdjustment {
  const body: StockAdjustment = {
    adjustmentType: form.adjustmentType,
    quantity: readNumber(form.quantity),
    reason: form.reason,
  };
  if (form.notes !== '') body.notes = form.notes;
  return body;
}
