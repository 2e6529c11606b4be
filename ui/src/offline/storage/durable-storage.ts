import type { StateCreator } from 'zustand';
import {
  createJSONStorage,
  persist,
  type PersistStorage,
  type StateStorage,
  type StorageValue,
} from 'zustand/middleware';
import { PERSIST_VERSION } from '@/core/storage/persisted';
import { CACHE_PREFIX } from '../cache/local-cache';

/**
 * Removes every list snapshot. Snapshots are one per filter combination and
 * page and never expire, so over months they can fill the storage; they are
 * only copies of what the service holds and can always be loaded again.
 */
function evictCacheSnapshots(): number {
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
function durableStrings(): StateStorage {
  return {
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
  };
}

function durableStorage<P>(
  strings: StateStorage = durableStrings(),
): PersistStorage<P> | undefined {
  return createJSONStorage<P>(() => strings);
}

/** A persisted store's storage whose writes a replay pass can hold back. */
export interface HoldableStorage<P> extends PersistStorage<P> {
  /** From now on, keep writes in memory; only the newest one is kept. */
  hold: () => void;
  /** Writes the newest held value now, still holding; throws when it cannot be kept. */
  flush: () => void;
  /** Stops holding and writes the newest held value; throws when it cannot be kept. */
  release: () => void;
}

/**
 * Durable storage whose writes can be held back while a replay pass takes
 * entries off a long queue one by one: turning the whole queue into text and
 * writing it after every entry costs time in the square of its length.
 * Holding is only safe for removals of entries the service already has — the
 * stored copy still lists them, and a restart resends them under their
 * idempotency keys, which the service answers without storing anything
 * twice. Anything that must be on disk before the caller hears back (a new
 * entry) calls `flush`.
 */
export function holdableStorage<P>(strings: StateStorage = durableStrings()): HoldableStorage<P> {
  const json = createJSONStorage<P>(() => strings)!;
  let holding = false;
  let held: { name: string; value: StorageValue<P> } | null = null;
  const writeHeld = () => {
    if (!held) return;
    const { name, value } = held;
    void json.setItem(name, value);
    // Only once written: a failed write keeps the value for the next try.
    held = null;
  };
  return {
    getItem: (name) => (held?.name === name ? held.value : json.getItem(name)),
    removeItem: (name) => {
      if (held?.name === name) held = null;
      return json.removeItem(name);
    },
    setItem: (name, value) => {
      // The persisted state is replaced, never changed in place, so holding
      // on to the value keeps exactly what was meant to be written.
      if (holding) held = { name, value };
      else return json.setItem(name, value);
    },
    hold: () => {
      holding = true;
    },
    flush: writeHeld,
    release: () => {
      holding = false;
      writeHeld();
    },
  };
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
  storage: PersistStorage<P> | undefined = durableStorage<P>(),
): StateCreator<T, [], [['zustand/persist', P]]> {
  return persist(creator, {
    name: key,
    version: PERSIST_VERSION,
    storage,
    partialize,
    merge,
  }) as StateCreator<T, [], [['zustand/persist', P]]>;
}
