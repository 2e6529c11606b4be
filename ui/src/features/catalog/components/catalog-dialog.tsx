import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import { FormActions, FormInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { createCatalogItem, updateCatalogItem } from '../api/catalog-service';
import {
  BLANK_CATALOG_FORM,
  catalogBody,
  catalogFormOf,
  type CatalogForm,
  type CatalogItem,
  type CatalogType,
} from '../lib/catalog-rules';

const SAVE_FAILED_TEXT = 'Failed to save catalog item.';

const TYPE_CHOICES: { value: CatalogType; label: string }[] = [
  { value: 'product', label: 'Product' },
  { value: 'service', label: 'Service' },
];

export interface CatalogDialogProps {
  /** The item being edited, or null to add one. */
  item: CatalogItem | null;
  onClose: () => void;
  onSaved: () => void;
}

/** Adds or edits a catalogue item; on a refusal it stays open with what was typed. */
export function CatalogDialog({ item, onClose, onSaved }: CatalogDialogProps) {
  const editingId = item ? recordId(item) : undefined;
  const [form, setForm] = useState<CatalogForm>(() =>
    item ? catalogFormOf(item) : { ...BLANK_CATALOG_FORM },
  );
  const [saving, setSaving] = useState(false);
  const set = (field: keyof CatalogForm, value: string) =>
    setForm((f) => ({ ...f, [field]: value }));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setSaving(true);
    const body = catalogBody(form);
    try {
      if (editingId) {
        await updateCatalogItem(editingId, body);
        toast.success('Catalog item updated.');
      } else {
        await createCatalogItem(body);
        toast.success('Catalog item created.');
      }
    } catch (err) {
      console.error('[catalog] save failed:', err);
      toast.error(errorMessage(err, SAVE_FAILED_TEXT));
      setSaving(false);
      return;
    }
    setSaving(false);
    onSaved();
  };

  return (
    <Modal
      open
      onClose={onClose}
      width={420}
      title={item ? 'Edit Catalog Item' : 'Add Catalog Item'}
    >
      <form className="ctl-form" onSubmit={(e) => void submit(e)}>
        <FormInput label="Name" required value={form.name} onValue={(v) => set('name', v)} />
        <textarea
          className="input-field"
          rows={2}
          placeholder="Description (optional)"
          aria-label="Description (optional)"
          value={form.description}
          onChange={(e) => set('description', e.target.value)}
        />
        <div className="ctl-types">
          {TYPE_CHOICES.map((choice) => (
            <button
              key={choice.value}
              type="button"
              className="btn btn-secondary"
              aria-pressed={form.type === choice.value}
              onClick={() => set('type', choice.value)}
            >
              {choice.label}
            </button>
          ))}
        </div>
        <div className="ctl-row">
          <FormInput
            label="Price"
            type="number"
            step="any"
            required
            value={form.price}
            onValue={(v) => set('price', v)}
          />
          <FormInput
            label="Unit (e.g. piece, hour)"
            value={form.unit}
            onValue={(v) => set('unit', v)}
          />
          <input
            className="input-field ctl-currency"
            placeholder="Currency"
            aria-label="Currency"
            value={form.currency}
            onChange={(e) => set('currency', e.target.value.toUpperCase())}
          />
        </div>
        <FormActions onCancel={onClose} submitLabel="Save Item" saving={saving} />
      </form>
    </Modal>
  );
}
