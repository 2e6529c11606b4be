import { useState } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import {
  BLANK_CUSTOMER_FORM,
  customerId,
  customerToForm,
  type Customer,
  type CustomerForm,
} from '@/core/records/customers/customer';
import { createCustomer, updateCustomer } from '@/core/records/customers/customers-service';
import { Modal } from '@/core/ui/modal';
import { ClientForm } from '@/core/ui/client-form';

const SAVE_FAILED_TEXT = 'Failed to save customer.';

export interface CustomerFormDialogProps {
  /** The customer being edited, or null to add one. */
  customer: Customer | null;
  onClose: () => void;
  onSaved: () => void;
}

/** Adds or edits a customer; on a refusal the dialog stays open with what was typed. */
export function CustomerFormDialog({ customer, onClose, onSaved }: CustomerFormDialogProps) {
  const editingId = customer ? customerId(customer) : undefined;
  const [form, setForm] = useState<CustomerForm>(() =>
    customer ? customerToForm(customer) : { ...BLANK_CUSTOMER_FORM },
  );
  const [saving, setSaving] = useState(false);

  const save = async (value: CustomerForm) => {
    setSaving(true);
    try {
      if (editingId) {
        await updateCustomer(editingId, value, { suppressToast: true });
        toast.success('Customer updated.');
      } else {
        await createCustomer(value, { suppressToast: true });
        toast.success('Customer added.');
      }
    } catch (err) {
      console.error('[customers] save failed:', err);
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
      onClose={saving ? undefined : onClose}
      width={420}
      title={customer ? 'Edit Customer' : 'Add New Customer'}
    >
      <ClientForm
        value={form}
        onChange={setForm}
        onSubmit={(value) => void save(value)}
        onCancel={onClose}
        submitLabel="Save Customer"
        saving={saving}
      />
    </Modal>
  );
}
