// Every persisted store is written the same way: after each change, the JSON
// text of { state: <persisted fields>, version: 0 } under a fixed local-storage
// key; on start the stored fields are laid over the store's defaults.

import { createJSONStorage, persist, type PersistOptions } from 'zustand/middleware';
import type { StateCreator } from 'zustand';

export const PERSIST_VERSION = 0;

/**
 * Wraps a store creator with local-storage persistence under `key`. `partialize`
 * picks the fields that are written; actions and transient fields stay out.
 */
export function persisted<T, P = Partial<T>>(
  key: string,
  creator: StateCreator<T, [['zustand/persist', unknown]], []>,
  partialize?: (state: T) => P,
): StateCreator<T, [], [['zustand/persist', P]]> {
  const options: PersistOptions<T, P> = {
    name: key,
    version: PERSIST_VERSION,
    storage: createJSONStorage<P>(() => window.localStorage),
    merge: (stored, current) => ({ ...current, ...(stored as Partial<T>) }),
  };
  if (partialize) options.partialize = partialize;
  return persist(creator, options) as StateCreator<T, [], [['zustand/persist', P]]>;
}
