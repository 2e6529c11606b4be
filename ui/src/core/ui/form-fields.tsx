import type { InputHTMLAttributes } from 'react';

type InputProps = Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'value' | 'onChange' | 'aria-label' | 'className'
>;

export interface FormInputProps extends InputProps {
  /** Read aloud, and shown as the placeholder unless another is given. */
  label: string;
  value: string;
  onValue: (value: string) => void;
}

/** A dialog's text, number or date field, named for assistive technology. */
export function FormInput({ label, value, onValue, placeholder, ...rest }: FormInputProps) {
  return (
    <input
      className="input-field"
      placeholder={placeholder ?? label}
      aria-label={label}
      value={value}
      onChange={(e) => onValue(e.target.value)}
      {...rest}
    />
  );
}

/** An amount in naira to the kobo. */
export function MoneyInput(props: Omit<FormInputProps, 'type' | 'step'>) {
  return <FormInput type="number" step="0.01" {...props} />;
}

export interface NoteInputProps {
  value: string;
  onValue: (value: string) => void;
  name?: string;
  label?: string;
  className?: string;
}

/** The optional free-text note under a dialog's fields. */
export function NoteInput({
  value,
  onValue,
  name = 'note',
  label = 'Note (optional)',
  className,
}: NoteInputProps) {
  return (
    <textarea
      className={className ? `input-field ${className}` : 'input-field'}
      rows={2}
      placeholder={label}
      aria-label={label}
      name={name}
      value={value}
      onChange={(e) => onValue(e.target.value)}
    />
  );
}

export interface FormActionsProps {
  onCancel: () => void;
  submitLabel: string;
  /** While a save is under way the submit button is disabled and says so. */
  saving?: boolean;
  className?: string;
  cancelClassName?: string;
}

/** Cancel and the form's submit button, at the foot of a dialog's form. */
export function FormActions({
  onCancel,
  submitLabel,
  saving = false,
  className = 'modal-actions',
  cancelClassName = 'btn',
}: FormActionsProps) {
  return (
    <div className={className}>
      <button type="button" className={cancelClassName} onClick={onCancel}>
        Cancel
      </button>
      <button type="submit" className="btn btn-primary" disabled={saving}>
        {saving ? 'Saving…' : submitLabel}
      </button>
    </div>
  );
}
