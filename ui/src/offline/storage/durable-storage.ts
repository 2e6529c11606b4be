import type { StateCreator } from 'zustand';
import { createJSONStorage, persist, type PersistStorage } from 'zustand/middleware';
import { PERSIST_VERSION } from '../../core/storage/persisted';
import { CACHE_PREFIX } from '../cache/local-cache';

/**
 * Removes every list snapshot. Snapshots are one per filter combination and
 * page and never expire, so over months they can fill the storage; they are
 * only copies of what the service holds and can always be loaded again.
 */
export function evictCacheSnapshots(): number {
  const keys: string[] = [];
  for (let i = 0; i < localStorage.length; i++) {
    const key = localStorage.key(i);
    if (key?.startsWith(CACHE_PREFIX)) keys.push(key);
  }
  for (const key of keys) localStorage.removeItem(key);
  return keys.length;
}

/**
 * Local storage for the queues and the document store. A write that does not
 * fit makes room by dropping the list snapshots and tries once more; if it
 * still fails the error reaches the caller, so a write that could not be kept
 * is never reported as saved.
 */
export function durableStorage<P>(): PersistStorage<P> | undefined {
  return createJSONStorage<P>(() => ({
    getItem: (name) => localStorage.getItem(name),
    removeItem: (name) => localStorage.removeItem(name),
    setItem: (name, value) => {
      try {
        localStorage.setItem(name, value);
      } catch (err) {
        if (evictCacheSnapshots() === 0) throw err;
        console.warn('[offline] Storage full; dropped the list snapshots to keep queued writes.');
        localStorage.setItem(name, value);
      }
    },
  }));
}

/**
 * The persisted-store wrapper of the offline stores: the usual
 * `{ state, version: 0 }` entry, written through the durable storage above.
 */
export function durablyPersisted<T, P>(
  key: string,
  creator: StateCreator<T, [['zustand/persist', unknown]], []>,
  partialize: (state: T) => P,
  merge: (stored: unknown, current: T) => T = (stored, current) => ({
    ...current,
    ...(stored as Partial<T>),
  }),
): StateCreator<T, [], [['zustand/persist', P]]> {
  return persist(creator, {
    name: key,
    version: PERSIST_VERSION,
    storage: durableStorage<P>(),
    partialize,
    merge,
  }) as StateCreator<T, [], [['zustand/persist', P]]>;
}
