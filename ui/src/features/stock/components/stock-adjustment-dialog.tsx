import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import type { AdjustmentType } from '@/core/records/inventory/inventory-service';
import { Modal } from '@/core/ui/modal';
import { ADJUST_FAILED_TEXT, adjustStock } from '../inventory-actions';
import {
  PRESET_REASONS,
  emptyAdjustment,
  previewStock,
  type AdjustmentForm,
} from '../lib/adjustment';

export interface StockAdjustmentDialogProps {
  /** The item to adjust; nothing is shown without one. */
  item: InventoryItem | null;
  onClose: () => void;
  onSaved: () => void;
}

const TYPES: ReadonlyArray<[AdjustmentType, string]> = [
  ['increase', 'Increase'],
  ['decrease', 'Decrease'],
  ['reset', 'Reset'],
];

const REASON_REQUIRED_TEXT = 'Please provide a reason.';

/** Keyed by item by its callers, so opening it for an item starts from a blank adjustment. */
export function StockAdjustmentDialog({ item, onClose, onSaved }: StockAdjustmentDialogProps) {
  const [form, setForm] = useState<AdjustmentForm>(emptyAdjustment);
  const [saving, setSaving] = useState(false);
  if (!item) return null;

  const set = <K extends keyof AdjustmentForm>(field: K, value: AdjustmentForm[K]) =>
    setForm((f) => ({ ...f, [field]: value }));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    if (form.reason.trim() === '') {
      toast.error(REASON_REQUIRED_TEXT);
      return;
    }
    setSaving(true);
    try {
      await adjustStock(item, form);
      setSaving(false);
      onSaved();
      onClose();
    } catch (err) {
      console.error('[inventory] adjustment failed:', err);
      toast.error(errorMessage(err, ADJUST_FAILED_TEXT));
      setSaving(false);
    }
  };

  return (
    <Modal open onClose={onClose} width={440} title={`Adjust Stock — ${item.name ?? ''}`}>
      <form onSubmit={submit} aria-label="Adjust Stock">
        <div className="adj-types" role="group" aria-label="Adjustment type">
          {TYPES.map(([type, label]) => (
            <button
              key={type}
              type="button"
              className={form.adjustmentType === type ? `adj-type-btn is-${type}` : 'adj-type-btn'}
              aria-pressed={form.adjustmentType === type}
              onClick={() => set('adjustmentType', type)}
            >
              {label}
            </button>
          ))}
        </div>
        <label className="form-field adj-field">
          <span className="form-label">
            {form.adjustmentType === 'reset' ? 'New total quantity' : 'Quantity'}
          </span>
          <input
            className="input-field"
            type="number"
            name="quantity"
            min={0}
            step="any"
            required
            value={form.quantity}
            onChange={(e) => set('quantity', e.target.value)}
          />
          <span className="adj-preview">
            New stock will be: {previewStock(item.totalQuantity, form)} pcs
          </span>
        </label>
        <div className="form-field adj-field">
          <span className="form-label">Reason</span>
          <div className="adj-reasons">
            {PRESET_REASONS.map((reason) => (
              <button
                key={reason}
                type="button"
                className="btn btn-secondary btn-sm"
                onClick={() => set('reason', reason)}
              >
                {reason}
              </button>
            ))}
          </div>
          <input
            className="input-field"
            name="reason"
            required
            placeholder="Or type a custom reason"
            aria-label="Reason"
            value={form.reason}
            onChange={(e) => set('reason', e.target.value)}
          />
        </div>
        <label className="form-field adj-field">
          <span className="form-label">Notes (optional)</span>
          <textarea
            className="input-field"
            name="notes"
            rows={2}
            value={form.notes}
            onChange={(e) => set('notes', e.target.value)}
          />
        </label>
        <div className="modal-footer">
          <button type="button" className="btn btn-secondary" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={saving}>
            {saving ? 'Saving…' : 'Apply Adjustment'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
