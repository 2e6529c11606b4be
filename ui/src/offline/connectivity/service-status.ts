import { useSyncExternalStore } from 'react';
import { create } from 'zustand';
import { apiClient } from '@/core/api/api-client';
import { errorStatus } from '@/core/api/api-errors';
import { entriesOf, onUnreachable, replayOutbox } from '../outbox/outbox';
import { isOnline } from './online-status';

/** What the status bar says about the link to the service. */
export type ConnectionState = 'offline' | 'unreachable' | 'connected';

/** The last health probe: answered, not answered, or not asked yet. */
export type ProbeResult = 'answered' | 'unanswered' | 'unknown';

/**
 * The web view's network flag says whether there is a network at all; only
 * the service's own answer says whether it can be reached over it. Until the
 * first probe has come back the network flag is taken at its word.
 */
export function connectionState(network: boolean, probe: ProbeResult): ConnectionState {
  if (!network) return 'offline';
  return probe === 'unanswered' ? 'unreachable' : 'connected';
}

/** Waits between probes while the service does not answer: quick at first, then every 15 s. */
export const UNREACHABLE_PROBE_DELAYS_MS = [1000, 2000, 4000, 8000, 15000] as const;
/**
 * While the service answers, a probe this often notices it going away with
 * nothing queued, and retries writes it last answered with "not now".
 */
export const CONNECTED_PROBE_MS = 30000;
const PROBE_TIMEOUT_MS = 4000;

/** The wait before the probe after `failures` unanswered probes in a row (counting from 1). */
export function probeDelay(
  failures: number,
  delays: readonly number[] = UNREACHABLE_PROBE_DELAYS_MS,
): number {
  return delays[Math.min(Math.max(failures, 1), delays.length) - 1]!;
}

export const useServiceStatusStore = create<{ probe: ProbeResult }>()(() => ({ probe: 'unknown' }));

/** Asks the service's health route; any HTTP answer counts, whatever its status. */
export async function probeService(): Promise<boolean> {
  try {
    await apiClient.get('/health', {
      timeout: PROBE_TIMEOUT_MS,
      suppressToast: true,
      quietWhenUnreachable: true,
    });
    return true;
  } catch (err) {
    return errorStatus(err) !== undefined;
  }
}

export interface MonitorOptions {
  delays?: readonly number[];
  connectedEvery?: number;
}

/**
 * Follows the service: probes it now, and again on a schedule, and starts a
 * replay pass of the outbox whenever it answers after not answering. A write
 * that found no answer (queued, or a replay that stopped) puts it back on the
 * short schedule. Returns the function that stops it.
 */
export function startServiceMonitor({
  delays = UNREACHABLE_PROBE_DELAYS_MS,
  connectedEvery = CONNECTED_PROBE_MS,
}: MonitorOptions = {}): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let failures = 0;
  let probing = false;

  const schedule = (ms: number) => {
    clearTimeout(timer);
    if (!stopped) timer = setTimeout(() => void check(), ms);
  };

  const check = async () => {
    if (stopped || probing) return;
    if (!isOnline()) {
      // No network: nothing to ask until the `online` event.
      clearTimeout(timer);
      return;
    }
    probing = true;
    const answered = await probeService();
    probing = false;
    if (stopped) return;
    const was = useServiceStatusStore.getState().probe;
    useServiceStatusStore.setState({ probe: answered ? 'answered' : 'unanswered' });
    if (answered) {
      failures = 0;
      schedule(connectedEvery);
      // Back after a silence, or writes still wait (the service said "not
      // now" last time, with a 5xx or 429): either way, try them again.
      if (was !== 'answered' || entriesOf().length > 0) void replayOutbox();
    } else {
      failures += 1;
      schedule(probeDelay(failures, delays));
    }
  };

  const onOnline = () => void check();
  const onOffline = () => clearTimeout(timer);
  const stopListening = onUnreachable(() => {
    if (useServiceStatusStore.getState().probe === 'unanswered') return;
    useServiceStatusStore.setState({ probe: 'unanswered' });
    failures = 1;
    schedule(probeDelay(failures, delays));
  });
  window.addEventListener('online', onOnline);
  window.addEventListener('offline', onOffline);
  void check();

  return () => {
    stopped = true;
    clearTimeout(timer);
    stopListening();
    window.removeEventListener('online', onOnline);
    window.removeEventListener('offline', onOffline);
  };
}

function subscribeNetwork(onChange: () => void): () => void {
  window.addEventListener('online', onChange);
  window.addEventListener('offline', onChange);
  return () => {
    window.removeEventListener('online', onChange);
    window.removeEventListener('offline', onChange);
  };
}

/** The connection state for a component, following the network flag and the probes. */
export function useConnectionState(): ConnectionState {
  const network = useSyncExternalStore(subscribeNetwork, isOnline, () => true);
  const probe = useServiceStatusStore((s) => s.probe);
  return connectionState(network, probe);
}
