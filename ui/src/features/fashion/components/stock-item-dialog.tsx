import { useState, type FormEvent, type ReactNode } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import { FormActions, FormInput, MoneyInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { createInventoryItem, fashionPaths, updateInventoryItem } from '../api/fashion-service';
import { categoryLabel } from '../lib/category-chips';
import { FASHION_CATEGORIES, type FashionItem } from '../lib/fashion-types';
import { FASHION_WRITES } from '../lib/fashion-writes';
import {
  blankStockItemForm,
  NAME_MAX,
  stockItemBody,
  stockItemFormOf,
  stockItemProblem,
  UNIT_MAX,
  type StockItemForm,
} from '../lib/stock-item-form';

const SAVE_FAILED_TEXT = 'Failed to save item.';
const OFFLINE_ITEM_PREFIX = 'offline-fashion-item-';

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="form-field">
      <span className="form-label">{label}</span>
      {children}
    </label>
  );
}

export interface StockItemDialogProps {
  /** The item being edited, or null to add one. */
  item: FashionItem | null;
  onClose: () => void;
  /** Called once the change was accepted or kept for later. */
  onSaved: () => void;
}

/** Adds or edits a fashion stock item; on a refusal it stays open and says why. */
export function StockItemDialog({ item, onClose, onSaved }: StockItemDialogProps) {
  const editingId = item ? recordId(item) : undefined;
  const [form, setForm] = useState<StockItemForm>(() =>
    item ? stockItemFormOf(item) : blankStockItemForm(),
  );
  const [problem, setProblem] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = (field: keyof StockItemForm) => (value: string) =>
    setForm((f) => ({ ...f, [field]: value }));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    const wrong = stockItemProblem(form);
    setProblem(wrong);
    if (wrong) return;
    const body = stockItemBody(form);
    setSaving(true);
    try {
      if (item && editingId) {
        const result = await mutationQueue.run(
          {
            feature: FASHION_WRITES,
            operation: 'update_item',
            method: 'PATCH',
            path: fashionPaths.item(editingId),
            payload: body,
            entityId: editingId,
            displaySnapshot: { ...item, ...body },
          },
          (key) => updateInventoryItem(editingId, body, key),
        );
        if (!result.pending) toast.success('Item updated.');
      } else {
        const result = await mutationQueue.run(
          {
            feature: FASHION_WRITES,
            operation: 'create_item',
            method: 'POST',
            path: fashionPaths.inventory,
            payload: body,
            displaySnapshot: { ...body, _id: `${OFFLINE_ITEM_PREFIX}${Date.now()}` },
          },
          (key) => createInventoryItem(body, key),
        );
        if (!result.pending) toast.success('Item added.');
      }
    } catch (err) {
      console.error('[fashion] stock item save failed:', err);
      setProblem(errorMessage(err, SAVE_FAILED_TEXT));
      setSaving(false);
      return;
    }
    setSaving(false);
    onSaved();
  };

  return (
    <Modal open onClose={onClose} width={420} title={item ? 'Edit Item' : 'Add Item'}>
      <form className="fstock-form" noValidate onSubmit={(e) => void submit(e)}>
        <Field label="Name">
          <FormInput
            label="Name"
            name="name"
            maxLength={NAME_MAX}
            value={form.name}
            onValue={set('name')}
          />
        </Field>
        <Field label="Category">
          <select
            className="select-field"
            name="category"
            aria-label="Category"
            value={form.category}
            onChange={(e) => set('category')(e.target.value)}
          >
            {FASHION_CATEGORIES.map((c) => (
              <option key={c} value={c}>
                {categoryLabel(c)}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Unit">
          <FormInput
            label="Unit"
            name="unit"
            placeholder="e.g. yards, pieces"
            maxLength={UNIT_MAX}
            value={form.unit}
            onValue={set('unit')}
          />
        </Field>
        <Field label="Quantity">
          <FormInput
            label="Quantity"
            name="quantity"
            type="number"
            min="0"
            step="0.25"
            value={form.quantity}
            onValue={set('quantity')}
          />
        </Field>
        <div className="form-grid">
          <Field label="Buying Price">
            <MoneyInput
              label="Buying Price"
              name="buyingPrice"
              min="0"
              value={form.buyingPrice}
              onValue={set('buyingPrice')}
            />
          </Field>
          <Field label="Selling Price">
            <MoneyInput
              label="Selling Price"
              name="sellingPrice"
              min="0"
              value={form.sellingPrice}
              onValue={set('sellingPrice')}
            />
          </Field>
        </div>
        {problem && (
          <div className="fstock-form-problem" role="alert">
            {problem}
          </div>
        )}
        <FormActions onCancel={onClose} saving={saving} submitLabel="Save" />
      </form>
    </Modal>
  );
}
