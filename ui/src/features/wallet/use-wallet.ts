import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { getHistory, getSummary } from './api/commissions-service';
import { getBalance, getWithdrawals } from './api/wallet-service';
import type { CommissionSummary, Earning, WalletBalance, Withdrawal } from './lib/wallet-rules';

export interface WalletFigures {
  balance: WalletBalance;
  summary: CommissionSummary;
  earnings: Earning[];
  withdrawals: Withdrawal[];
}

/** Before anything loaded: zero balances and empty lists. */
export const EMPTY_WALLET: WalletFigures = {
  balance: {},
  summary: {},
  earnings: [],
  withdrawals: [],
};

/**
 * The four readings of the wallet, asked for together. They are kept only
 * when all four arrive; one failure leaves what was shown before.
 */
export function useWallet() {
  const [figures, setFigures] = useState<WalletFigures>(EMPTY_WALLET);
  const [loading, setLoading] = useState(true);
  const mounted = useRef(true);

  const load = useCallback(async () => {
    setLoading(true);
    try {
      const [balance, summary, earnings, withdrawals] = await Promise.all([
        getBalance(),
        getSummary(),
        getHistory(),
        getWithdrawals(),
      ]);
      if (mounted.current) setFigures({ balance, summary, earnings, withdrawals });
    } catch (err) {
      console.error('[WalletPage] Failed to load wallet:', err);
      if (mounted.current) toast.error('Failed to load wallet.');
    } finally {
      if (mounted.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    mounted.current = true;
    void load();
    return () => {
      mounted.current = false;
    };
  }, [load]);

  return { ...figures, loading, reload: load };
}
