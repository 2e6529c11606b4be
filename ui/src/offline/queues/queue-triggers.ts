import { startServiceMonitor } from '../connectivity/service-status';
import { loadOutbox, replayOutbox } from '../outbox/outbox';

let attached = false;

/**
 * Loads the outbox and starts following the service: a replay pass starts
 * whenever the window comes back online and whenever the service answers
 * again after not answering. Attached once for the life of the document;
 * later calls do nothing, so a remounted root view cannot double anything.
 */
export function attachQueueOnlineListeners(): void {
  if (attached) return;
  attached = true;
  void loadOutbox();
  window.addEventListener('online', () => void replayOutbox());
  startServiceMonitor();
}

/** One replay pass of the outbox (the sign-in work); it checks for itself that it may run. */
export function replayOfflineQueues(): Promise<void> {
  return replayOutbox().then(() => undefined);
}
