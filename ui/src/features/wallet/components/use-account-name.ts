import { useEffect, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { resolveAccount } from '@/core/reference/bank-service';

/** A complete account is looked up once typing has paused this long. */
export const RESOLVE_DELAY_MS = 400;

const NONE = { key: '', name: '' };

/**
 * The holder's name of a chosen bank and ten-digit number, looked up
 * RESOLVE_DELAY_MS after the last change. Any change of bank or number
 * drops the name at once; it comes back only when the new pair resolves.
 */
export function useAccountName(bankCode: string, accountNumber: string) {
  const key = bankCode && accountNumber.length === 10 ? `${bankCode}/${accountNumber}` : '';
  const [found, setFound] = useState(NONE);
  const [lookingUp, setLookingUp] = useState('');

  useEffect(() => {
    setFound(NONE);
    if (!key) return;
    let live = true;
    const timer = setTimeout(() => {
      setLookingUp(key);
      resolveAccount(accountNumber, bankCode)
        .then((name) => {
          if (live) setFound({ key, name });
        })
        .catch(() => {
          if (!live) return;
          setFound(NONE);
          toast.error('Could not resolve account name.');
        })
        .finally(() => {
          if (live) setLookingUp('');
        });
    }, RESOLVE_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
      setLookingUp((k) => (k === key ? '' : k));
    };
  }, [key, bankCode, accountNumber]);

  return {
    name: key !== '' && found.key === key ? found.name : '',
    resolving: key !== '' && lookingUp === key,
  };
}
