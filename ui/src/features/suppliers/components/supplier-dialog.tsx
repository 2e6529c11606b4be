import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { Modal } from '@/core/ui/modal';
import { createSupplier, updateSupplier } from '../api/suppliers-service';
import {
  BLANK_SUPPLIER_FORM,
  supplierId,
  supplierToForm,
  type Supplier,
  type SupplierForm,
} from '../lib/supplier-rules';

const SAVE_FAILED_TEXT = 'Failed to save supplier.';

const FIELDS: { key: keyof SupplierForm; placeholder: string; type?: string }[] = [
  { key: 'name', placeholder: 'Supplier Name' },
  { key: 'contactPerson', placeholder: 'Contact Person' },
  { key: 'phone', placeholder: 'Phone Number' },
  { key: 'email', placeholder: 'Email', type: 'email' },
  { key: 'address', placeholder: 'Address' },
  { key: 'category', placeholder: 'Category (e.g. Beverages)' },
];

export interface SupplierDialogProps {
  /** The supplier being edited, or null to add one. */
  supplier: Supplier | null;
  onClose: () => void;
  onSaved: () => void;
}

/** Adds or edits a supplier; on a refusal it stays open with what was typed. */
export function SupplierDialog({ supplier, onClose, onSaved }: SupplierDialogProps) {
  const editingId = supplier ? supplierId(supplier) : undefined;
  const [form, setForm] = useState<SupplierForm>(() =>
    supplier ? supplierToForm(supplier) : { ...BLANK_SUPPLIER_FORM },
  );
  const [saving, setSaving] = useState(false);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setSaving(true);
    try {
      if (editingId) {
        await updateSupplier(editingId, form);
        toast.success('Supplier updated.');
      } else {
        await createSupplier(form);
        toast.success('Supplier created.');
      }
    } catch (err) {
      console.error('[suppliers] save failed:', err);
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
      title={supplier ? 'Edit Supplier' : 'Add New Supplier'}
    >
      <form className="sup-form" onSubmit={(e) => void submit(e)}>
        {FIELDS.map((f) => (
          <input
            key={f.key}
            className="input-field"
            type={f.type ?? 'text'}
            placeholder={f.placeholder}
            aria-label={f.placeholder}
            required={f.key === 'name'}
            value={form[f.key]}
            onChange={(e) => setForm({ ...form, [f.key]: e.target.value })}
          />
        ))}
        <div className="sup-form-buttons">
          <button type="button" className="btn btn-secondary" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={saving}>
            {saving ? 'Saving…' : 'Save Supplier'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
