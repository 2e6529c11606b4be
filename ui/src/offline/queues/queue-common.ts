import { useAuthStore } from '../../core/session/auth-store';
import { isOnline } from '../connectivity/online-status';

/** A replay pass may start only online and with someone signed in. */
export function canReplay(): boolean {
  return isOnline() && useAuthStore.getState().isAuthenticated;
}

/** The body of an error answer, for the console; undefined when there was no answer. */
export function responseBody(err: unknown): unknown {
  if (err && typeof err === 'object' && 'response' in err) {
    return (err as { response?: { data?: unknown } }).response?.data;
  }
  return undefined;
}

/**
 * The next free `<prefix><ms>` id: the current epoch milliseconds, moved on
 * past any id already taken, so two writes queued within one millisecond
 * still get ids of their own.
 */
export function nextTimestampId(prefix: string, taken: Iterable<string>): string {
  let ms = Date.now();
  const used = new Set(taken);
  while (used.has(`${prefix}${ms}`)) ms += 1;
  return `${prefix}${ms}`;
}
