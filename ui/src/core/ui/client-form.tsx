import type { FormEvent } from 'react';
import type { CustomerForm } from '@/core/records/customers/customer';

export interface ClientFormProps {
  value: CustomerForm;
  onChange: (value: CustomerForm) => void;
  onSubmit: (value: CustomerForm) => void;
  onCancel: () => void;
  /** The submit button's label; it reads "Saving…" while `saving`. */
  submitLabel?: string;
  saving?: boolean;
}

/**
 * The customer form of the checkout's "Add New Customer" dialog and of the
 * customers screen. Controlled, so the caller decides when it is blanked.
 */
export function ClientForm({
  value,
  onChange,
  onSubmit,
  onCancel,
  submitLabel = 'Save Client',
  saving = false,
}: ClientFormProps) {
  const field =
    (name: keyof CustomerForm) =>
    (e: { target: { value: string } }): void =>
      onChange({ ...value, [name]: e.target.value });
  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (!saving) onSubmit(value);
  };
  return (
    <form className="client-form" onSubmit={submit}>
      <input
        className="input-field"
        placeholder="Client Name"
        aria-label="Client Name"
        required
        value={value.name}
        onChange={field('name')}
      />
      <input
        className="input-field"
        placeholder="Phone Number"
        aria-label="Phone Number"
        value={value.phone}
        onChange={field('phone')}
      />
      <input
        className="input-field"
        type="email"
        placeholder="Email"
        aria-label="Email"
        value={value.email}
        onChange={field('email')}
      />
      <input
        className="input-field"
        placeholder="Address"
        aria-label="Address"
        value={value.address}
        onChange={field('address')}
      />
      <div className="client-form-row">
        <input
          className="input-field"
          placeholder="City"
          aria-label="City"
          value={value.city}
          onChange={field('city')}
        />
        <input
          className="input-field"
          placeholder="State"
          aria-label="State"
          value={value.state}
          onChange={field('state')}
        />
      </div>
      <textarea
        className="input-field client-form-notes"
        placeholder="Notes (optional)"
        aria-label="Notes (optional)"
        rows={2}
        value={value.notes}
        onChange={field('notes')}
      />
      <div className="client-form-actions">
        <button type="button" className="btn btn-secondary" onClick={onCancel}>
          Cancel
        </button>
        <button type="submit" className="btn btn-primary" disabled={saving}>
          {saving ? 'Saving…' : submitLabel}
        </button>
      </div>
    </form>
  );
}
