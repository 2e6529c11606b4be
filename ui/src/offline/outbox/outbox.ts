import { create } from 'zustand';
import { apiClient } from '@/core/api/api-client';
import { errorMessage, errorStatus } from '@/core/api/api-errors';
import { allOfflineWrites } from '@/core/modules/registry';
import { toast } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import { isOnline } from '../connectivity/online-status';
import { IDEMPOTENCY_HEADER } from '../queues/ids';
import { markSynced } from '../sync/sync-stamp';
import { useDroppedWritesStore } from '../queues/dropped-writes';
import type { NewOutboxEntry, OutboxEntry } from './outbox-entry';
import { indexedDbStorage, type OutboxStorage } from './outbox-storage';
import { endpointFor } from '../sync/sync-collections';
import { DOCUMENT_KIND_PREFIX, legacyDrains } from './legacy-queues';
import { classifyReplayFailure } from './replay-outcome';

export { DOCUMENT_KIND_PREFIX };

/** How notices speak of an entry: see OfflineWriteKind.speaks; documents apply locally and queue silently. */
export type Voice = 'sale' | 'change' | 'document';

export function voiceOf(kind: string): Voice {
  if (kind.startsWith(DOCUMENT_KIND_PREFIX)) return 'document';
  return allOfflineWrites().find((w) => w.kind === kind)?.speaks ?? 'change';
}

const SALES_SYNCED_TEXT = 'Pending sales synced.';
const CHANGES_SYNCED_TEXT = 'Pending changes synced.';

function droppedText(entry: OutboxEntry): string {
  if (voiceOf(entry.kind) === 'sale') {
    return `A queued sale (${entry.id}) failed to sync and was dropped.`;
  }
  const subject = entry.kind.startsWith(DOCUMENT_KIND_PREFIX)
    ? `${entry.operation.toLowerCase()} ${entry.kind.slice(DOCUMENT_KIND_PREFIX.length)}`
    : `${entry.operation} ${entry.kind}`;
  return `A queued change (${subject}) failed to sync and was dropped.`;
}

function droppedLabel(entry: OutboxEntry): string {
  if (voiceOf(entry.kind) === 'sale') return `Sale ${entry.id}`;
  if (entry.kind.startsWith(DOCUMENT_KIND_PREFIX)) {
    return `${entry.operation} ${entry.kind.slice(DOCUMENT_KIND_PREFIX.length)}`;
  }
  return `${entry.operation} ${entry.kind}`;
}

/** How a replay pass ended. */
export type PassOutcome =
  /** Nothing to send, or the pass went through every entry. */
  | 'done'
  /** No answer from the service: the rest waits for it to come back. */
  | 'unreachable'
  /** The service answered "not now" (5xx, 408, 429) or the session lapsed. */
  | 'held'
  /** Not started: no session, no network, or a pass already running. */
  | 'skipped';

/** Told after a pass which kinds had entries accepted by the service, and how many. */
export type AcceptedListener = (accepted: ReadonlyMap<string, number>) => void;

// Entries the service has accepted leave the stored queue in batches of this
// many: deleting each one on its own would double the time of a long replay.
// After a kill, at most this many are sent again, under their keys, and the
// service answers them without storing anything twice.
const REMOVALS_PER_WRITE = 25;

interface OutboxState {
  entries: OutboxEntry[];
  /** The stored entries have been read (and old queues moved over). */
  loaded: boolean;
  isReplaying: boolean;
  /** When each kind last had entries accepted (not persisted); lists reload on a change. */
  syncedAt: Partial<Record<string, number>>;
}

export const useOutboxStore = create<OutboxState>()(() => ({
  entries: [],
  loaded: false,
  isReplaying: false,
  syncedAt: {},
}));

let storage: OutboxStorage = indexedDbStorage();
let loading: Promise<void> | null = null;
const acceptedListeners = new Set<AcceptedListener>();
const unreachableListeners = new Set<() => void>();

function nextSeq(): number {
  const { entries } = useOutboxStore.getState();
  return entries.length === 0 ? 1 : entries[entries.length - 1]!.seq + 1;
}

async function moveLegacyEntries(): Promise<void> {
  const known = new Set(useOutboxStore.getState().entries.map((e) => e.idempotencyKey));
  for (const source of legacyDrains(endpointFor)) {
    let found: ReturnType<typeof source>;
    try {
      found = source();
    } catch (err) {
      console.error('[outbox] Could not read a queue kept by an earlier version:', err);
      continue;
    }
    // Stored first, forgotten after: a crash between the two leaves the
    // entries in both places, and the keys above keep them from doubling.
    for (const item of found.entries) {
      if (known.has(item.idempotencyKey)) continue;
      const entry: OutboxEntry = { ...item, seq: nextSeq() };
      await storage.put(entry);
      known.add(entry.idempotencyKey);
      useOutboxStore.setState({ entries: [...useOutboxStore.getState().entries, entry] });
    }
    found.forget();
  }
}

/**
 * Reads the kept entries, once; every other operation waits for it. Entries
 * of queues kept by an earlier version are moved over, so a till upgraded
 * with writes pending still sends them.
 */
export function loadOutbox(): Promise<void> {
  loading ??= (async () => {
    try {
      const stored = await storage.load();
      stored.sort((a, b) => a.seq - b.seq);
      const fresh = useOutboxStore.getState().entries;
      useOutboxStore.setState({ entries: [...stored, ...fresh] });
      await moveLegacyEntries();
    } catch (err) {
      console.error('[outbox] Could not read the queued writes:', err);
    } finally {
      useOutboxStore.setState({ loaded: true });
    }
  })();
  return loading;
}

/**
 * Keeps a write for later. Resolves once the entry is on disk, so a caller
 * may then tell the user it is saved; rejects when it could not be kept, and
 * then the entry is not in the queue either.
 */
export async function enqueue(item: NewOutboxEntry): Promise<OutboxEntry> {
  await loadOutbox();
  const entry: OutboxEntry = { ...item, seq: nextSeq() };
  // Claimed in memory before the write, so a second write queued meanwhile gets the next place.
  useOutboxStore.setState({ entries: [...useOutboxStore.getState().entries, entry] });
  try {
    await storage.put(entry);
  } catch (err) {
    useOutboxStore.setState({
      entries: useOutboxStore.getState().entries.filter((e) => e.seq !== entry.seq),
    });
    throw err;
  }
  return entry;
}

/** Takes one entry out of the queue without sending it. */
export async function removeEntry(id: string): Promise<void> {
  const gone = useOutboxStore.getState().entries.filter((e) => e.id === id);
  if (gone.length === 0) return;
  useOutboxStore.setState({
    entries: useOutboxStore.getState().entries.filter((e) => e.id !== id),
  });
  await storage.remove(gone.map((e) => e.seq));
}

/** Entries of one kind (all when none is given), in queue order. */
export function entriesOf(kind?: string): OutboxEntry[] {
  const { entries } = useOutboxStore.getState();
  return kind === undefined ? [...entries] : entries.filter((e) => e.kind === kind);
}

/** Calls `listener` after each pass in which the service accepted entries. Returns the function that stops it. */
export function onAccepted(listener: AcceptedListener): () => void {
  acceptedListeners.add(listener);
  return () => void acceptedListeners.delete(listener);
}

/** Calls `listener` whenever a replay finds the service unreachable. */
export function onUnreachable(listener: () => void): () => void {
  unreachableListeners.add(listener);
  return () => void unreachableListeners.delete(listener);
}

function tell<A extends unknown[]>(listeners: Set<(...args: A) => void>, ...args: A): void {
  for (const listener of [...listeners]) {
    try {
      listener(...args);
    } catch (err) {
      console.error('[outbox] A listener failed:', err);
    }
  }
}

/** For the connectivity monitor and queueing callers: the service did not answer. */
export function reportUnreachable(): void {
  tell(unreachableListeners);
}

function send(entry: OutboxEntry) {
  return apiClient.request({
    url: entry.path,
    method: entry.method,
    data: entry.body,
    headers: { [IDEMPOTENCY_HEADER]: entry.idempotencyKey },
  });
}

function recordRefusal(entry: OutboxEntry, err: unknown): void {
  // The console gets the reference and the reason, never the body: it may
  // hold customers' names and numbers.
  console.warn(
    voiceOf(entry.kind) === 'sale'
      ? 'Dropping unsyncable queued sale'
      : 'Dropping unsyncable queued mutation',
    entry.id,
    errorStatus(err),
    errorMessage(err),
  );
  useDroppedWritesStore.getState().recordDropped(
    {
      id: entry.id,
      source: voiceOf(entry.kind),
      label: droppedLabel(entry),
      method: entry.method,
      path: entry.path,
      payload: entry.body,
      queuedAt: entry.createdAt,
      entry,
    },
    err,
  );
  toast.error(droppedText(entry));
}

/**
 * Whether the session may send the queued writes: signed in, and not held to
 * changing a temporary password (the service refuses everything else then,
 * and those refusals would drop the writes for good).
 */
export function sessionMayReplay(auth: {
  isAuthenticated: boolean;
  user?: { requirePasswordChange?: boolean } | null;
}): boolean {
  return auth.isAuthenticated && auth.user?.requirePasswordChange !== true;
}

/**
 * One replay pass: sends the entries present now, oldest first, one at a
 * time. An entry the service accepts leaves the queue; one it refuses for
 * good (a 4xx other than 401, 408, 429) moves to the dropped-writes list and
 * the pass goes on; anything else ends the pass with that entry and all
 * after it kept. Runs only with a session and the network up, one at a time.
 */
export async function replayOutbox(): Promise<PassOutcome> {
  await loadOutbox();
  const state = useOutboxStore.getState();
  if (state.isReplaying || !isOnline() || !sessionMayReplay(useAuthStore.getState())) {
    return 'skipped';
  }
  if (state.entries.length === 0) return 'done';
  useOutboxStore.setState({ isReplaying: true });
  let outcome: PassOutcome = 'done';
  const accepted = new Map<string, number>();
  let salesLeft = 0;
  let changesSent = 0;
  let toForget: number[] = [];
  const forget = async (force: boolean) => {
    if (toForget.length === 0 || (!force && toForget.length < REMOVALS_PER_WRITE)) return;
    const batch = toForget;
    toForget = [];
    try {
      await storage.remove(batch);
    } catch (err) {
      // Still on disk: a restart resends them under their keys, which stores nothing twice.
      console.error('[outbox] Could not forget sent writes:', err);
    }
  };
  try {
    for (const entry of state.entries) {
      if (!useOutboxStore.getState().entries.some((e) => e.seq === entry.seq)) continue;
      let refused = false;
      try {
        await send(entry);
        accepted.set(entry.kind, (accepted.get(entry.kind) ?? 0) + 1);
        if (voiceOf(entry.kind) === 'change') changesSent += 1;
      } catch (err) {
        const failure = classifyReplayFailure(err);
        if (failure === 'stop') {
          outcome = errorStatus(err) === undefined ? 'unreachable' : 'held';
          break;
        }
        refused = true;
        recordRefusal(entry, err);
      }
      if (voiceOf(entry.kind) === 'sale') salesLeft += 1;
      useOutboxStore.setState({
        entries: useOutboxStore.getState().entries.filter((e) => e.seq !== entry.seq),
      });
      toForget.push(entry.seq);
      // A refusal is written at once: the dropped list already holds it.
      await forget(refused);
    }
  } finally {
    await forget(true);
    const syncedAt = { ...useOutboxStore.getState().syncedAt };
    const now = Date.now();
    for (const kind of accepted.keys()) syncedAt[kind] = now;
    useOutboxStore.setState({ isReplaying: false, syncedAt });
  }
  markSynced();
  if (salesLeft > 0) toast.success(SALES_SYNCED_TEXT);
  if (changesSent > 0) toast.success(CHANGES_SYNCED_TEXT);
  if (accepted.size > 0) tell(acceptedListeners, accepted);
  if (outcome === 'unreachable') reportUnreachable();
  return outcome;
}

/**
 * Puts a refused write back in the queue under its original key (its cause
 * has been mended, say) and takes it off the dropped list.
 */
export async function retryDropped(id: string): Promise<void> {
  const dropped = useDroppedWritesStore.getState().dropped.find((d) => d.id === id);
  if (!dropped?.entry) return;
  // A fresh place at the end of the queue; id, key and body stay as they were.
  const item: NewOutboxEntry & { seq?: number } = { ...dropped.entry };
  delete item.seq;
  await enqueue(item);
  useDroppedWritesStore.getState().dismissDropped(id);
}

/**
 * Tests: another storage, an empty queue and a fresh load. With `keepStored`
 * the disk is left as it is, as a restart of the program finds it.
 */
export async function resetOutbox(
  next?: OutboxStorage,
  { keepStored = false }: { keepStored?: boolean } = {},
): Promise<void> {
  if (next) storage = next;
  loading = null;
  if (!keepStored) await storage.clear();
  useOutboxStore.setState({ entries: [], loaded: false, isReplaying: false, syncedAt: {} });
}
