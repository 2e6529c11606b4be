import { useState } from 'react';
import { formatDate, formatNaira, formatNumber } from '@/core/format';
import { getBanks, type Bank } from '@/core/reference/bank-service';
import { useAuthStore } from '@/core/session/auth-store';
import { BankDetailsDialog } from '../components/bank-details-dialog';
import { WithdrawDialog } from '../components/withdraw-dialog';
import {
  bankLine,
  beneficiaryOf,
  categoryOf,
  executionId,
  hasBankDetails,
  payoutFigures,
  statusTone,
  type BankDetails,
} from '../lib/wallet-rules';
import { useWallet } from '../use-wallet';
import '../wallet.css';

type ListView = 'earnings' | 'withdrawals';

function StatusBadge({ status }: { status: string | undefined }) {
  return <span className={`badge badge-${statusTone(status)}`}>{status}</span>;
}

function EmptyRow({ text }: { text: string }) {
  return (
    <tr>
      <td colSpan={5} className="wallet-empty">
        {text}
      </td>
    </tr>
  );
}

export default function WalletPage() {
  const wallet = useWallet();
  const [bank, setBank] = useState<BankDetails | null>(
    () => (useAuthStore.getState().user?.bankDetails as BankDetails | null | undefined) ?? null,
  );
  const [banks, setBanks] = useState<Bank[]>([]);
  const [view, setView] = useState<ListView>('earnings');
  const [withdrawing, setWithdrawing] = useState(false);
  const [editingBank, setEditingBank] = useState(false);

  if (wallet.loading) return <div className="wallet-loading">Loading wallet…</div>;

  const { balance, summary, earnings, withdrawals } = wallet;
  const withBank = hasBankDetails(bank);
  const payouts = payoutFigures(withdrawals);
  const payingCount = balance.payingReferralCount ?? 0;

  const openBankDialog = () => {
    setEditingBank(true);
    if (banks.length === 0) {
      getBanks()
        .then(setBanks)
        .catch(() => undefined);
    }
  };

  const saveBank = (details: BankDetails) => {
    setBank(details);
    // The session's user record carries the account too; the saved session
    // items are left as they are until the next sign-in writes them.
    const { user, setUser } = useAuthStore.getState();
    if (user) setUser({ ...user, bankDetails: details });
    setEditingBank(false);
  };

  return (
    <div className="page wallet-page">
      <div className="page-header">
        <h2 className="page-title">Earnings Wallet</h2>
        <button
          type="button"
          className="btn btn-primary"
          disabled={balance.isEligible !== true}
          onClick={() => setWithdrawing(true)}
        >
          Withdraw Funds
        </button>
      </div>

      {balance.isEligible !== true && (
        <div className="wallet-notice" role="status">
          You need at least one paying referral before you can withdraw. Paying referrals so far:{' '}
          {payingCount}.
        </div>
      )}

      <div className="finance-cards">
        <div className="finance-card primary">
          <div className="wallet-card-label">Available Balance</div>
          <div className="wallet-card-value">{formatNaira(balance.availableBalance)}</div>
        </div>
        <div className="finance-card warning">
          <div className="wallet-card-label">On Hold</div>
          <div className="wallet-card-value">{formatNaira(balance.onHoldBalance)}</div>
          <div className="wallet-card-note">Releases upon referral payment</div>
        </div>
        <div className="finance-card success">
          <div className="wallet-card-label">Bank Details</div>
          <div className="wallet-bank-text">{withBank ? bankLine(bank) : 'Not set'}</div>
          <button type="button" className="wallet-link" onClick={openBankDialog}>
            {withBank ? 'Edit bank details' : 'Add bank details'}
          </button>
        </div>
      </div>

      <div className="finance-cards">
        <div className="finance-card">
          <div className="wallet-card-label">Gross Earnings</div>
          <div className="wallet-card-value">{formatNaira(summary.totalEarned)}</div>
        </div>
        <div className="finance-card">
          <div className="wallet-card-label">Total Payouts</div>
          <div className="wallet-card-value">{formatNaira(payouts.totalPayouts)}</div>
        </div>
        <div className="finance-card">
          <div className="wallet-card-label">Pending Requests</div>
          <div className="wallet-card-value">{formatNumber(payouts.pendingRequests)}</div>
        </div>
        <div className="finance-card">
          <div className="wallet-card-label">Settled Referrals</div>
          <div className="wallet-card-value">{formatNumber(payingCount)}</div>
        </div>
      </div>

      <div className="wallet-views" role="group" aria-label="List">
        {(
          [
            ['earnings', 'Earning Logs'],
            ['withdrawals', 'Withdrawals'],
          ] as const
        ).map(([id, label]) => (
          <button
            key={id}
            type="button"
            className={view === id ? 'wallet-view selected' : 'wallet-view'}
            aria-pressed={view === id}
            onClick={() => setView(id)}
          >
            {label}
          </button>
        ))}
      </div>

      <div className="table-wrap">
        {view === 'earnings' ? (
          <table className="data-table">
            <thead>
              <tr>
                <th>Beneficiary</th>
                <th>Category</th>
                <th>Amount</th>
                <th>Status</th>
                <th>Date</th>
              </tr>
            </thead>
            <tbody>
              {earnings.length === 0 ? (
                <EmptyRow text="No earning history yet." />
              ) : (
                earnings.map((e, i) => (
                  <tr key={e._id ?? `earning-${i}`}>
                    <td className="wallet-strong">{beneficiaryOf(e)}</td>
                    <td>{categoryOf(e)}</td>
                    <td>{formatNaira(e.amount)}</td>
                    <td>
                      <StatusBadge status={e.status} />
                    </td>
                    <td>{formatDate(e.createdAt)}</td>
                  </tr>
                ))
              )}
            </tbody>
          </table>
        ) : (
          <table className="data-table">
            <thead>
              <tr>
                <th>Execution ID</th>
                <th>Bank / Acct</th>
                <th>Amount</th>
                <th>Status</th>
                <th>Date</th>
              </tr>
            </thead>
            <tbody>
              {withdrawals.length === 0 ? (
                <EmptyRow text="No withdrawals yet." />
              ) : (
                withdrawals.map((w, i) => (
                  <tr key={w._id ?? `withdrawal-${i}`}>
                    <td className="wallet-strong">{executionId(w)}</td>
                    <td>{bankLine(w.bankDetails)}</td>
                    <td className="wallet-out">-{formatNaira(w.amount)}</td>
                    <td>
                      <StatusBadge status={w.status} />
                    </td>
                    <td>{formatDate(w.createdAt)}</td>
                  </tr>
                ))
              )}
            </tbody>
          </table>
        )}
      </div>

      {withdrawing && (
        <WithdrawDialog
          availableBalance={balance.availableBalance}
          hasBank={withBank}
          onClose={() => setWithdrawing(false)}
          onRequested={() => {
            setWithdrawing(false);
            void wallet.reload();
          }}
        />
      )}
      {editingBank && (
        <BankDetailsDialog
          details={bank}
          banks={banks}
          onClose={() => setEditingBank(false)}
          onSaved={saveBank}
        />
      )}
    </div>
  );
}
