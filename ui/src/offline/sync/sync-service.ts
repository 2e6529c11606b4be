import { apiClient } from '@/core/api/api-client';
import { useAuthStore } from '@/core/session/auth-store';
import { isOnline } from '../connectivity/online-status';
import { replayOutbox, sessionMayReplay } from '../outbox/outbox';
import { collectionsToFetch, endpointFor, listFromAnswer } from './sync-collections';
import { markSynced } from './sync-stamp';
import { useToastStore } from '@/core/notify/toast-store';
import { describeSync, type SyncReport, type SyncResult } from './sync-report';
import { useSyncStore } from './sync-store';
import type { SyncDocument } from './sync-collections';

/**
 * Refreshes the read-back collections from the service after sign-in or on
 * request. Each collection fails on its own and quietly (console only); an
 * answer that is not a list leaves its collection as it was.
 */
export async function syncDown(): Promise<void> {
  const { isAuthenticated, user } = useAuthStore.getState();
  if (!isAuthenticated || !user) return;
  console.log('[SyncService] Starting sync down...');
  for (const name of collectionsToFetch(user)) {
    const endpoint = endpointFor(name);
    try {
      const response = await apiClient.get(`/${endpoint}`, { suppressToast: true });
      const list = listFromAnswer(response.data);
      if (list) useSyncStore.getState().setCollection(name, list as SyncDocument[]);
    } catch (err) {
      console.error(`[SyncService] Failed to sync ${name} from /${endpoint}:`, err);
    }
  }
  markSynced();
  console.log('[SyncService] Sync down complete.');
}

/** Replays the queue, then re-reads the collections; resolves with what happened. */
export function syncAll(): Promise<SyncResult> {
  return useSyncStore.getState().syncAll();
}

/** The sync button and the ribbon's Refresh: sync, then tell the user how it went. */
export async function syncAndReport(): Promise<SyncReport> {
  let report: SyncReport;
  try {
    report = describeSync(await syncAll());
  } catch (err) {
    console.error('[SyncAll Error]', err);
    report = { type: 'error', message: 'Sync failed; nothing was changed. Try again.' };
  }
  useToastStore.getState().pushToast(report);
  return report;
}

/**
 * Replays the document queue when the device comes back online, and at once
 * when it is online already. Returns the function that detaches the listeners.
 */
export function attachSyncConnectivityListeners(): () => void {
  const onOnline = () => {
    console.log('[SyncService] Device went online. Processing queue...');
    void replayOutbox();
  };
  const onOffline = () => console.log('[SyncService] Device went offline.');
  window.addEventListener('online', onOnline);
  window.addEventListener('offline', onOffline);
  // At start the session is still being restored, or its temporary password
  // must be changed first; the first pass waits for a session that may send.
  let stopWaiting = () => {};
  if (sessionMayReplay(useAuthStore.getState())) {
    if (isOnline()) void replayOutbox();
  } else {
    stopWaiting = useAuthStore.subscribe((auth) => {
      if (!sessionMayReplay(auth)) return;
      stopWaiting();
      void replayOutbox();
    });
  }
  return () => {
    stopWaiting();
    window.removeEventListener('online', onOnline);
    window.removeEventListener('offline', onOffline);
  };
}
