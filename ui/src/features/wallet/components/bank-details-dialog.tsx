import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import type { Bank } from '@/core/reference/bank-service';
import { Modal } from '@/core/ui/modal';
import { updateBankDetails } from '../api/wallet-service';
import { accountDigits, type BankDetails } from '../lib/wallet-rules';
import { useAccountName } from './use-account-name';

export interface BankDetailsDialogProps {
  /** The account saved so far; the form starts from its bank and number. */
  details: BankDetails | null;
  banks: readonly Bank[];
  onClose: () => void;
  onSaved: (details: BankDetails) => void;
}

/** "Bank Details": mounted afresh at each opening, with no name resolved yet. */
export function BankDetailsDialog({ details, banks, onClose, onSaved }: BankDetailsDialogProps) {
  const [bankCode, setBankCode] = useState(details?.bankCode ?? '');
  const [accountNumber, setAccountNumber] = useState(details?.accountNumber ?? '');
  const [saving, setSaving] = useState(false);
  const { name, resolving } = useAccountName(bankCode, accountNumber);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!name) {
      toast.error('Enter a valid bank and account number to resolve the account name.');
      return;
    }
    setSaving(true);
    try {
      const bankName = banks.find((b) => b.code === bankCode)?.name ?? '';
      const answer = await updateBankDetails({ bankName, bankCode, accountNumber });
      onSaved({ bankName, bankCode, accountNumber, accountName: name, ...answer });
      toast.success('Bank details saved.');
    } catch (err) {
      toast.error(errorMessage(err, 'Failed to save bank details.'));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal open onClose={onClose} title="Bank Details" width={380}>
      <form className="wallet-form" onSubmit={(e) => void submit(e)}>
        <select
          className="input-field"
          aria-label="Bank"
          required
          value={bankCode}
          onChange={(e) => setBankCode(e.target.value)}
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
          value={accountNumber}
          onChange={(e) => setAccountNumber(accountDigits(e.target.value))}
        />
        <div className="wallet-resolve-status" aria-live="polite">
          {resolving ? (
            'Resolving account…'
          ) : name ? (
            <span className="wallet-success">Account Name: {name}</span>
          ) : (
            <span className="wallet-muted">Enter bank and account number to resolve name</span>
          )}
        </div>
        <div className="modal-actions">
          <button type="button" className="btn" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={saving || !name}>
            {saving ? 'Saving…' : 'Save'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
