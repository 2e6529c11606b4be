import { mutationQueue } from './mutation-queue';
import { processSalesQueue } from './offline-sales-queue';

let attached = false;

/**
 * Replays both queues whenever the window comes back online. Attached once for
 * the life of the document; later calls do nothing, so a remounted root view
 * cannot double the listeners.
 */
export function attachQueueOnlineListeners(): void {
  if (attached) return;
  attached = true;
  window.addEventListener('online', () => void processSalesQueue());
  window.addEventListener('online', () => void mutationQueue.processQueue());
}

/**
 * One replay pass of each queue, started together (the sign-in work). Each
 * pass checks for itself that it may run; neither waits for the other.
 */
export function replayOfflineQueues(): Promise<void> {
  return Promise.all([processSalesQueue(), mutationQueue.processQueue()]).then(() => undefined);
}
