import { useEffect, useState } from 'react';
import { formatDate, formatNumber } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import { getPublicConfigs } from '../api/commissions-service';
import { getCode, getList } from '../api/referrals-service';
import {
  DEFAULT_RATES,
  inviteLinks,
  readRates,
  roleTone,
  userCode,
  type InviteRates,
  type Referral,
} from '../lib/referral-rules';
import '../referrals.css';

/** Puts the link on the clipboard, when the web view has one, without waiting for it. */
function copyLink(link: string, done: string) {
  try {
    void navigator.clipboard?.writeText(link).catch(() => undefined);
  } catch {
    // No usable clipboard: the toast is shown all the same.
  }
  toast.success(done);
}

function InviteLink({ link, onCopy }: { link: string; onCopy: () => void }) {
  return (
    <div className="referral-link-row">
      <code className="referral-link" title={link}>
        {link}
      </code>
      <button type="button" className="btn btn-secondary btn-sm" onClick={onCopy}>
        Copy
      </button>
    </div>
  );
}

export default function ReferralsPage() {
  const user = useAuthStore((s) => s.user);
  const [code, setCode] = useState(() => userCode(useAuthStore.getState().user));
  const [referrals, setReferrals] = useState<Referral[]>([]);
  const [rates, setRates] = useState<InviteRates>(DEFAULT_RATES);
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let live = true;
    setLoading(true);
    Promise.all([getCode(), getList(), getPublicConfigs()])
      .then(([answered, list, configs]) => {
        if (!live) return;
        const next = answered || userCode(user);
        if (next) setCode(next);
        setReferrals(list);
        setRates((current) => readRates(configs, current));
      })
      .catch((err: unknown) => {
        console.error('[ReferralsPage] Failed to load referral network:', err);
        if (live) toast.error('Failed to load referral network.');
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [user]);

  if (loading) return <div className="referrals-loading">Loading referral network…</div>;

  const links = inviteLinks(code);

  return (
    <div className="page referrals-page">
      <div className="page-header">
        <h2 className="page-title">My Referral Network</h2>
      </div>

      <div className="referral-cards">
        <div className="finance-card primary">
          <div className="referral-card-label">Invite Businesses</div>
          <div className="referral-offer">Earn up to {rates.businessPercentage}% commission</div>
          <InviteLink
            link={links.business}
            onCopy={() => copyLink(links.business, 'Business invite link copied.')}
          />
        </div>
        <div className="finance-card success">
          <div className="referral-card-label">Invite Aggregators</div>
          <div className="referral-offer">Earn ₦{formatNumber(rates.aggregatorBonus)} bonus</div>
          <InviteLink
            link={links.aggregator}
            onCopy={() => copyLink(links.aggregator, 'Aggregator invite link copied.')}
          />
        </div>
      </div>

      <p className="referral-code-line">
        Your referral code: <strong>{code}</strong> — track payouts on the Wallet page.
      </p>

      {referrals.length === 0 ? (
        <div className="referrals-empty">No one has signed up with your referral link yet.</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>Partner / Business</th>
                <th>Category</th>
                <th>Join Date</th>
                <th>Status</th>
              </tr>
            </thead>
            <tbody>
              {referrals.map((r, i) => (
                <tr key={r._id ?? `referral-${i}`}>
                  <td>
                    <div className="referral-name">{r.name}</div>
                    <div className="referral-email">{r.email}</div>
                  </td>
                  <td>
                    <span className={`badge badge-${roleTone(r.role)}`}>{r.role}</span>
                  </td>
                  <td>{formatDate(r.createdAt)}</td>
                  <td>
                    <span className="badge badge-success">{r.status}</span>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
