import { errorStatus, isNoConnectionError } from '@/core/api/api-errors';

/**
 * What a failed replay means for the entry:
 * - `stop`: the service was not reached, the session has lapsed (401), or the
 *   service is temporarily unable (5xx, 408, 429). The entry may well succeed
 *   later, so the pass ends and it stays queued with everything behind it.
 * - `refused`: the service answered that this request will never be accepted
 *   (any other 4xx). Retrying cannot help; the entry leaves the queue.
 */
export type ReplayFailure = 'stop' | 'refused';

function isTemporaryStatus(status: number): boolean {
  return status >= 500 || status === 408 || status === 429;
}

export function classifyReplayFailure(err: unknown): ReplayFailure {
  if (isNoConnectionError(err)) return 'stop';
  const status = errorStatus(err);
  // Not an answer from the service at all (a cancelled request, a fault of our
  // own): keep the entry rather than guess.
  if (status === undefined) return 'stop';
  if (status === 401 || isTemporaryStatus(status)) return 'stop';
  return 'refused';
}
