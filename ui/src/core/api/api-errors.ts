import { isAxiosError } from 'axios';

const NETWORK_ERROR_TEXT = 'Network error — check your connection and try again.';

interface ErrorBody {
  message?: unknown;
}

function responseOf(err: unknown): { status: number; data: unknown } | undefined {
  if (isAxiosError(err)) return err.response ?? undefined;
  if (err && typeof err === 'object' && 'response' in err) {
    const response = (err as { response?: { status?: unknown; data?: unknown } }).response;
    if (response && typeof response.status === 'number') {
      return { status: response.status, data: response.data };
    }
  }
  return undefined;
}

/** The HTTP status of a failed request, or undefined when the server never answered. */
export function errorStatus(err: unknown): number | undefined {
  return responseOf(err)?.status;
}

/** The service's own `message` (a list joined by ", "), or undefined when it gave none. */
export function serverMessage(err: unknown): string | undefined {
  const data = responseOf(err)?.data as ErrorBody | undefined;
  const m = data && typeof data === 'object' ? data.message : undefined;
  if (Array.isArray(m)) return m.map(String).join(', ');
  if (typeof m === 'string') return m;
  return undefined;
}

/**
 * The one readable text of a failed request: the service's `message`, else a
 * status sentence, else the no-connection sentence. Screens with a fixed
 * sentence of their own ("Failed to load customers.") pass it as `fallback`; it
 * then replaces both generic sentences.
 */
export function errorMessage(err: unknown, fallback?: string): string {
  const fromServer = serverMessage(err);
  if (fromServer !== undefined) return fromServer;
  if (fallback !== undefined) return fallback;
  const response = responseOf(err);
  if (response) return `Request failed (${response.status}). Please try again.`;
  return NETWORK_ERROR_TEXT;
}

/**
 * A request that failed without any HTTP answer (offline, refused, timed out).
 * Only these fall back to cached data or go to the offline queues; a request
 * cancelled on purpose is not one of them.
 */
export function isNoConnectionError(err: unknown): boolean {
  if (!isAxiosError(err)) return false;
  if (err.code === 'ERR_CANCELED') return false;
  return !err.response;
}
