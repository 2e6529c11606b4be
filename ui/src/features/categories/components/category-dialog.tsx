import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import type { BusinessCategory, CategoryForm } from '@/core/reference/category-service';
import { FormActions, FormInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { createBusinessCategory, updateBusinessCategory } from '../api/category-writes';
import { BLANK_CATEGORY_FORM, categoryFormOf } from '../lib/category-rules';

const SAVE_FAILED_TEXT = 'Failed to save category.';

export interface CategoryDialogProps {
  /** The category being edited, or null to add one. */
  category: BusinessCategory | null;
  onClose: () => void;
  onSaved: () => void;
}

/** Adds or edits a category; on a refusal it stays open with what was typed. */
export function CategoryDialog({ category, onClose, onSaved }: CategoryDialogProps) {
  const editingId = category ? recordId(category) : undefined;
  const [form, setForm] = useState<CategoryForm>(() =>
    category ? categoryFormOf(category) : { ...BLANK_CATEGORY_FORM },
  );
  const [saving, setSaving] = useState(false);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setSaving(true);
    try {
      if (editingId) {
        await updateBusinessCategory(editingId, form);
        toast.success('Category updated.');
      } else {
        await createBusinessCategory({ ...form, isActive: true });
        toast.success('Category created.');
      }
    } catch (err) {
      console.error('[categories] save failed:', err);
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
      width={400}
      title={category ? 'Edit Category' : 'Add New Category'}
    >
      <form className="cat-form" onSubmit={(e) => void submit(e)}>
        <FormInput
          label="Category Name"
          required
          value={form.name}
          onValue={(name) => setForm({ ...form, name })}
        />
        <textarea
          className="input-field"
          rows={3}
          placeholder="Description (optional)"
          aria-label="Description (optional)"
          value={form.description ?? ''}
          onChange={(e) => setForm({ ...form, description: e.target.value })}
        />
        {category && (
          <label className="cat-check">
            <input
              type="checkbox"
              checked={form.isActive !== false}
              onChange={(e) => setForm({ ...form, isActive: e.target.checked })}
            />
            Active
          </label>
        )}
        <FormActions onCancel={onClose} submitLabel="Save Category" saving={saving} />
      </form>
    </Modal>
  );
}
