import { useEffect, useState } from 'react';
import { formatDateTime, formatNaira } from '@/core/format';
import type { Debt } from '@/core/records/debts/debt';
import { getDebtById, readDebt } from '../api/debts-service';
import type { Sale } from '@/core/records/sales/sale';
import { Modal } from '@/core/ui/modal';
import { expandedDebt } from '../lib/history-rows';
import { balanceDue, debtIdOf, repaymentEntries, repaymentsTitle } from '../lib/repayments';

export interface RepaymentsDialogProps {
  sale: Sale;
  onClose: () => void;
}

/**
 * The repayments logged against a sale's balance. Mount it afresh for each
 * sale (a `key`), so a slow answer for one sale never shows under another.
 */
export function RepaymentsDialog({ sale, onClose }: RepaymentsDialogProps) {
  const id = debtIdOf(sale);
  const [state, setState] = useState<{ loading: boolean; debt: Debt | null }>(() => ({
    loading: Boolean(id),
    debt: id ? null : expandedDebt(sale),
  }));

  useEffect(() => {
    if (!id) return;
    let live = true;
    getDebtById(id)
      .then((body) => live && setState({ loading: false, debt: readDebt(body) }))
      .catch((err: unknown) => {
        console.error('[salesHistory] debt load failed:', err);
        if (live) setState({ loading: false, debt: expandedDebt(sale) });
      });
    return () => {
      live = false;
    };
  }, [id, sale]);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const entries = repaymentEntries(state.debt, sale);
  return (
    <Modal
      open
      onClose={onClose}
      title={repaymentsTitle(sale)}
      width={480}
      footer={
        <button type="button" className="btn btn-secondary" onClick={onClose}>
          Close
        </button>
      }
    >
      {state.loading ? (
        <div className="sh-placeholder">Loading repayment history…</div>
      ) : (
        <>
          <div className="sh-repay-balance">
            Balance Due: <span>{formatNaira(balanceDue(state.debt, sale))}</span>
          </div>
          {entries.length === 0 ? (
            <div className="sh-placeholder">No repayment entries logged yet.</div>
          ) : (
            <div className="sh-repay-list">
              {entries.map((entry, i) => (
                <div className="sh-repay-entry" key={i}>
                  <div className="sh-repay-head">
                    <span className="sh-repay-amount">{formatNaira(entry.amount)}</span>
                    <span>{formatDateTime(entry.date)}</span>
                  </div>
                  {entry.note && <div className="sh-repay-note">{entry.note}</div>}
                  {entry.recordedByName && (
                    <div className="sh-repay-by">By {entry.recordedByName}</div>
                  )}
                </div>
              ))}
            </div>
          )}
        </>
      )}
    </Modal>
  );
}
