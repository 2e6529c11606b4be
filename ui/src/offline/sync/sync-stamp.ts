// The "Last Sync" clock lives in the workspace store, which sits above this
// layer. The frame hands its `sync` operation in once at start; every replay
// pass and sync-down then refreshes the clock through here.

let stamp: (() => void) | null = null;

/** Called once by the frame with the workspace store's `sync`. */
export function registerSyncStamp(sync: () => void): void {
  stamp = sync;
}

/** Refreshes the last-sync clock; does nothing until the frame has registered it. */
export function markSynced(): void {
  try {
    stamp?.();
  } catch (err) {
    console.error('[SyncService] Failed to refresh the last-sync time:', err);
  }
}
