import type { OutboxEntry } from './outbox-entry';

/**
 * Where the outbox keeps its entries between runs. Each entry is a record of
 * its own, so keeping one more sale costs the same with 5,000 queued as with
 * none; local storage would have to rewrite the whole queue every time, and
 * its small fixed quota is shared with the list snapshots.
 */
export interface OutboxStorage {
  /** Every kept entry, in queue order. */
  load: () => Promise<OutboxEntry[]>;
  /** Resolves once the entry is on disk; rejects when it could not be kept. */
  put: (entry: OutboxEntry) => Promise<void>;
  /** Forgets the entries with these places in one write. */
  remove: (seqs: readonly number[]) => Promise<void>;
  clear: () => Promise<void>;
}

const DB_NAME = 'mercavolt-outbox';
const STORE = 'entries';

function requestDone<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('IndexedDB request failed'));
  });
}

function transactionDone(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error ?? new Error('IndexedDB write failed'));
    tx.onabort = () => reject(tx.error ?? new Error('IndexedDB write aborted'));
  });
}

/** The web view's IndexedDB, kept by the host under its data folder like local storage. */
export function indexedDbStorage(name = DB_NAME): OutboxStorage {
  let opened: Promise<IDBDatabase> | null = null;
  const db = () => {
    opened ??= new Promise<IDBDatabase>((resolve, reject) => {
      const request = indexedDB.open(name, 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore(STORE, { keyPath: 'seq' });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error ?? new Error('IndexedDB did not open'));
      request.onblocked = () => reject(new Error('IndexedDB is held open by another window'));
    }).catch((err: unknown) => {
      // The next call tries again rather than failing for the rest of the run.
      opened = null;
      throw err;
    });
    return opened;
  };
  const write = async (work: (store: IDBObjectStore) => void) => {
    // Strict durability: the receipt is shown only once the sale is on disk.
    const tx = (await db()).transaction(STORE, 'readwrite', { durability: 'strict' });
    work(tx.objectStore(STORE));
    await transactionDone(tx);
  };
  return {
    load: async () =>
      requestDone((await db()).transaction(STORE).objectStore(STORE).getAll()) as Promise<
        OutboxEntry[]
      >,
    put: (entry) => write((store) => void store.put(entry)),
    remove: (seqs) =>
      seqs.length === 0
        ? Promise.resolve()
        : write((store) => {
            for (const seq of seqs) store.delete(seq);
          }),
    clear: () => write((store) => void store.clear()),
  };
}
