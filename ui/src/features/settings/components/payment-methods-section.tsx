import { useCallback, useEffect, useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { Modal } from '@/core/ui/modal';
import { getBanks, resolveAccount } from '@/core/reference/bank-service';
import {
  createPaymentMethod,
  getPaymentMethods,
  markDefaultPaymentMethod,
  removePaymentMethod,
} from '../api/settings-service';
import {
  PAYMENT_KINDS,
  accountToResolve,
  initialPaymentForm,
  methodLine,
  paymentToSend,
  withAccountNumber,
  withBank,
  withCurrency,
  withField,
  withKind,
  type Bank,
  type PaymentForm,
  type PaymentKind,
  type PaymentMethod,
} from '../lib/payment-form';

/** A complete account is resolved once typing has paused this long. */
const RESOLVE_DELAY_MS = 400;

function TextField({
  form,
  name,
  placeholder,
  required,
  onChange,
}: {
  form: PaymentForm;
  name: string;
  placeholder: string;
  required?: boolean;
  onChange: (f: PaymentForm) => void;
}) {
  return (
    <input
      className="input-field"
      placeholder={placeholder}
      aria-label={placeholder}
      required={required}
      value={form.fields[name] ?? ''}
      onChange={(e) => onChange(withField(form, name, e.target.value))}
    />
  );
}

function KindFields({
  form,
  banks,
  resolving,
  onChange,
}: {
  form: PaymentForm;
  banks: Bank[];
  resolving: boolean;
  onChange: (f: PaymentForm) => void;
}) {
  const field = (name: string, placeholder: string, required = false) => (
    <TextField
      form={form}
      name={name}
      placeholder={placeholder}
      required={required}
      onChange={onChange}
    />
  );
  switch (form.type) {
    case 'nigerian_bank': {
      const name = form.fields.accountName;
      return (
        <>
          <select
            className="input-field"
            aria-label="Bank"
            required
            value={form.fields.bankCode ?? ''}
            onChange={(e) =>
              onChange(
                withBank(
                  form,
                  banks.find((b) => b.code === e.target.value),
                ),
              )
            }
          >
            <option value="">Select Bank</option>
            {banks.map((b) => (
              <option key={b.code} value={b.code}>
                {b.name}
              </option>
            ))}
          </select>
          <input
            className="input-field"
            placeholder="10-digit Account Number"
            aria-label="10-digit Account Number"
            inputMode="numeric"
            required
            value={form.fields.accountNumber ?? ''}
            onChange={(e) => onChange(withAccountNumber(form, e.target.value))}
          />
          <div className="settings-resolve-status">
            {resolving ? (
              'Resolving…'
            ) : name ? (
              <span className="settings-success">Account Name: {name}</span>
            ) : (
              <span className="settings-muted">Enter bank + account number to resolve</span>
            )}
          </div>
        </>
      );
    }
    case 'international_bank':
      return (
        <>
          {field('bankName', 'Bank Name', true)}
          {field('accountName', 'Account Name', true)}
          {field('iban', 'IBAN')}
          {field('swiftCode', 'SWIFT Code')}
        </>
      );
    case 'tag_payment':
      return (
        <>
          {field('appName', 'App Name (e.g. Opay)', true)}
          {field('tagName', 'Tag Name', true)}
        </>
      );
    case 'wallet':
      return (
        <>
          {field('walletType', 'Wallet Type (e.g. USDT)')}
          {field('network', 'Network (e.g. TRC20)')}
          {field('walletAddress', 'Wallet Address', true)}
        </>
      );
    default:
      return (
        <textarea
          className="input-field settings-instruction"
          rows={3}
          placeholder="Payment instructions"
          aria-label="Payment instructions"
          value={form.fields.instruction ?? ''}
          onChange={(e) => onChange(withField(form, 'instruction', e.target.value))}
        />
      );
  }
}

export function PaymentMethodsSection() {
  const [methods, setMethods] = useState<PaymentMethod[]>([]);
  const [loading, setLoading] = useState(true);
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<PaymentForm>(initialPaymentForm);
  const [banks, setBanks] = useState<Bank[]>([]);
  const [resolving, setResolving] = useState(false);
  const [saving, setSaving] = useState(false);
  const [deleting, setDeleting] = useState<PaymentMethod | null>(null);

  const load = useCallback(async () => {
    setLoading(true);
    try {
      setMethods(await getPaymentMethods());
    } catch (err) {
      console.error(err);
      toast.error('Failed to load payment methods.');
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => {
    void load();
  }, [load]);

  const account = accountToResolve(form);
  const accountKey = account ? `${account.bankCode}/${account.accountNumber}` : '';
  useEffect(() => {
    if (!account) return;
    let live = true;
    const timer = setTimeout(() => {
      setResolving(true);
      resolveAccount(account.accountNumber, account.bankCode)
        .then((name) => {
          // Only for the account still in the form.
          if (live)
            setForm((f) =>
              f.fields.accountNumber === account.accountNumber &&
              f.fields.bankCode === account.bankCode
                ? withField(f, 'accountName', name)
                : f,
            );
        })
        .catch(() => {
          if (live) toast.error('Could not resolve account name.');
        })
        .finally(() => setResolving(false));
    }, RESOLVE_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the account is what accountKey names
  }, [accountKey]);

  const openAdd = () => {
    setForm(initialPaymentForm());
    setOpen(true);
    if (banks.length === 0) {
      getBanks()
        .then(setBanks)
        .catch(() => undefined);
    }
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setSaving(true);
    try {
      await createPaymentMethod(paymentToSend(form));
      toast.success('Payment method added.');
      setOpen(false);
      void load();
    } catch (err) {
      toast.error(errorMessage(err, 'Failed to add payment method.'));
    } finally {
      setSaving(false);
    }
  };

  const makeDefault = async (m: PaymentMethod) => {
    try {
      await markDefaultPaymentMethod(m._id);
      toast.success('Default updated.');
      void load();
    } catch (err) {
      toast.error(errorMessage(err, 'Failed to set default.'));
    }
  };

  const confirmDelete = async () => {
    if (!deleting) return;
    try {
      await removePaymentMethod(deleting._id);
      toast.success('Payment method removed.');
      setDeleting(null);
      void load();
    } catch (err) {
      toast.error(errorMessage(err, 'Failed to remove.'));
      throw err;
    }
  };

  return (
    <div>
      <div className="settings-title-row">
        <h3 className="settings-section-title">Payment Methods</h3>
        <button type="button" className="btn btn-primary" onClick={openAdd}>
          + Add Method
        </button>
      </div>
      {loading ? (
        <div className="settings-muted">Loading…</div>
      ) : methods.length === 0 ? (
        <div className="settings-muted">No payment methods added yet.</div>
      ) : (
        methods.map((m) => (
          <div className="settings-row payment-method-row" key={m._id}>
            <div>
              <div className="settings-row-label">
                {m.label || m.type}
                {m.isDefault && <span className="badge badge-success settings-badge">Default</span>}
              </div>
              <div className="settings-row-description">{methodLine(m)}</div>
            </div>
            <div className="settings-row-controls">
              {!m.isDefault && (
                <button
                  type="button"
                  className="btn btn-secondary btn-sm"
                  onClick={() => void makeDefault(m)}
                >
                  Set Default
                </button>
              )}
              <button
                type="button"
                className="btn btn-secondary btn-sm settings-danger"
                onClick={() => setDeleting(m)}
              >
                Delete
              </button>
            </div>
          </div>
        ))
      )}
      <Modal open={open} onClose={() => setOpen(false)} title="Add Payment Method" width={420}>
        <form className="settings-form" onSubmit={(e) => void submit(e)}>
          <select
            className="input-field"
            aria-label="Kind"
            value={form.type}
            onChange={(e) => setForm(withKind(form, e.target.value as PaymentKind))}
          >
            {PAYMENT_KINDS.map((k) => (
              <option key={k.value} value={k.value}>
                {k.label}
              </option>
            ))}
          </select>
          <input
            className="input-field"
            placeholder="Currency (e.g. NGN)"
            aria-label="Currency (e.g. NGN)"
            value={form.currency}
            onChange={(e) => setForm(withCurrency(form, e.target.value))}
          />
          <KindFields form={form} banks={banks} resolving={resolving} onChange={setForm} />
          <label className="settings-checkbox">
            <input
              type="checkbox"
              checked={form.isDefault}
              onChange={(e) => setForm({ ...form, isDefault: e.target.checked })}
            />
            Set as default
          </label>
          <div className="modal-footer settings-form-buttons">
            <button type="button" className="btn btn-secondary" onClick={() => setOpen(false)}>
              Cancel
            </button>
            <button type="submit" className="btn btn-primary" disabled={saving}>
              {saving ? 'Saving…' : 'Save'}
            </button>
          </div>
        </form>
      </Modal>
      <DeleteConfirmDialog
        open={deleting !== null}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
        title="Remove payment method"
        message="Remove this payment method? This cannot be undone."
      />
    </div>
  );
}
