import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import { FormInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { withdraw } from '../api/wallet-service';
import { MIN_WITHDRAWAL, withdrawalProblem } from '../lib/wallet-rules';

export interface WithdrawDialogProps {
  availableBalance: number | undefined;
  hasBank: boolean;
  onClose: () => void;
  /** The request was accepted: the page closes the dialog and reloads. */
  onRequested: () => void;
}

/** "Request Withdrawal": mounted afresh at each opening, so the amount starts empty. */
export function WithdrawDialog({
  availableBalance,
  hasBank,
  onClose,
  onRequested,
}: WithdrawDialogProps) {
  const [amount, setAmount] = useState('');
  const [sending, setSending] = useState(false);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    const problem = withdrawalProblem(amount, availableBalance, hasBank);
    if (problem) {
      toast.error(problem);
      return;
    }
    setSending(true);
    try {
      await withdraw(Number(amount));
      toast.success('Withdrawal requested.');
      onRequested();
    } catch (err) {
      toast.error(errorMessage(err, 'Withdrawal failed.'));
    } finally {
      setSending(false);
    }
  };

  return (
    <Modal open onClose={onClose} title="Request Withdrawal" width={380}>
      <form className="wallet-form" onSubmit={(e) => void submit(e)}>
        <div className="wallet-dialog-note">Available: {formatNaira(availableBalance)}</div>
        {!hasBank && (
          <div className="wallet-warning" role="alert">
            Add your bank details before withdrawing.
          </div>
        )}
        <FormInput
          label="Amount (min ₦1,000)"
          type="number"
          min={MIN_WITHDRAWAL}
          required
          value={amount}
          onValue={setAmount}
        />
        <div className="modal-actions">
          <button type="button" className="btn" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={sending || !hasBank}>
            {sending ? 'Submitting…' : 'Withdraw'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
