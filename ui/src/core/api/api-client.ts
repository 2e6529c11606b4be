// The one configured HTTP client of the interface. It adds the bearer token,
// renews an expired access token once for every request waiting on it, resends
// the failed request, and turns failures into one readable toast.
//
// The session store owns the tokens and imports this module for its own calls,
// so the store plugs itself in through `bindSession` instead of being imported
// here (that would be an import cycle).

import axios, { AxiosError, type AxiosInstance, type InternalAxiosRequestConfig } from 'axios';
import { API_BASE_URL } from '../config';
import { toast } from '../notify/toast-store';
import { errorMessage, isNoConnectionError } from './api-errors';
import { unwrapResult } from './envelope';

declare module 'axios' {
  interface AxiosRequestConfig {
    /** The caller reports the failure itself: never show the automatic error toast. */
    suppressToast?: boolean;
    /** Set on a request already resent after a renewal; it is never renewed again. */
    _retried?: boolean;
    /**
     * The caller keeps the request for later when no answer comes (an offline
     * queue) and says so itself: no error toast for a no-connection failure.
     */
    quietWhenUnreachable?: boolean;
  }
}

export const SESSION_EXPIRED_TEXT = 'Session expired — please log in again.';

/** What the client needs from the session store. */
export interface SessionPort {
  getAccessToken(): string | null;
  getRefreshToken(): string | null;
  getUserId(): string | undefined;
  isAuthenticated(): boolean;
  setTokens(accessToken: string, refreshToken: string): void;
  logout(): void;
}

const noSession: SessionPort = {
  getAccessToken: () => null,
  getRefreshToken: () => null,
  getUserId: () => undefined,
  isAuthenticated: () => false,
  setTokens: () => undefined,
  logout: () => undefined,
};

let session: SessionPort = noSession;

/** Called once by the session store when it is created. */
export function bindSession(port: SessionPort): void {
  session = port;
}

/**
 * Requests on these paths never carry a token and are never renewed. The test is
 * a substring test on purpose: a path that merely contains one is exempt too.
 */
const AUTH_EXEMPT_PATHS = [
  '/auth/login',
  '/auth/refresh',
  '/auth/forgot-password',
  '/auth/verify-otp',
  '/auth/reset-password',
  '/business/register',
] as const;

export function isAuthExempt(path: string | undefined): boolean {
  if (!path) return false;
  return AUTH_EXEMPT_PATHS.some((exempt) => path.includes(exempt));
}

/** The API client: JSON, bearer token, renewal and error toasts. */
export const apiClient: AxiosInstance = axios.create({
  baseURL: API_BASE_URL,
  headers: { 'Content-Type': 'application/json' },
});

/** The bare client for token renewal: no token, no interceptors, no toasts. */
export const refreshClient: AxiosInstance = axios.create({ baseURL: API_BASE_URL });

export interface RefreshResult {
  accessToken?: string;
  refreshToken?: string;
  businessId?: string;
  [field: string]: unknown;
}

/** POST /auth/refresh through the bare client; resolves with the unwrapped result. */
export async function postRefresh(userId: string, refreshToken: string): Promise<RefreshResult> {
  const response = await refreshClient.post('/auth/refresh', { userId, refreshToken });
  return unwrapResult<RefreshResult>(response.data) ?? {};
}

/**
 * POST /auth/logout with the token of the sign-in to end, through the bare
 * client: a sign-out never renews a token, shows a toast or waits for this.
 */
export async function postLogout(accessToken: string): Promise<void> {
  await refreshClient.post('/auth/logout', undefined, {
    headers: { Authorization: `Bearer ${accessToken}` },
  });
}

let renewal: Promise<boolean> | null = null;

async function renew(): Promise<boolean> {
  const userId = session.getUserId();
  const refreshToken = session.getRefreshToken();
  if (!userId || !refreshToken) return false;
  try {
    const result = await postRefresh(userId, refreshToken);
    if (typeof result.accessToken !== 'string' || !result.accessToken) return false;
    // The user may have signed out (or someone else signed in) while the renewal
    // was on the wire; its tokens must not bring that session back.
    if (!session.isAuthenticated() || session.getUserId() !== userId) return false;
    session.setTokens(result.accessToken, result.refreshToken || refreshToken);
    return true;
  } catch (err) {
    if (axios.isAxiosError(err) && err.response?.status === 401) session.logout();
    return false;
  }
}

/**
 * Buys a new access token. Overlapping calls share one renewal and its outcome;
 * the next call after it settles starts a fresh one. Never throws.
 */
export function refreshAccessToken(): Promise<boolean> {
  if (renewal) return renewal;
  const current = renew();
  renewal = current;
  void current.finally(() => {
    if (renewal === current) renewal = null;
  });
  return current;
}

apiClient.interceptors.request.use((config) => {
  const token = session.getAccessToken();
  if (token && !isAuthExempt(config.url)) {
    config.headers.set('Authorization', `Bearer ${token}`);
  }
  return config;
});

function showFailure(config: InternalAxiosRequestConfig | undefined, text: string): void {
  if (!config?.suppressToast) toast.error(text);
}

apiClient.interceptors.response.use(undefined, async (error: unknown) => {
  if (!axios.isAxiosError(error)) throw error;
  const config = error.config;
  const status = error.response?.status;
  const method = (config?.method ?? 'get').toLowerCase();

  if (axios.isCancel(error)) throw error;

  if (status === 401 && config && !isAuthExempt(config.url) && !config._retried) {
    const renewed = await refreshAccessToken();
    if (renewed) {
      config._retried = true;
      config.headers.set('Authorization', `Bearer ${session.getAccessToken() ?? ''}`);
      return apiClient.request(config);
    }
    showFailure(config, session.isAuthenticated() ? errorMessage(error) : SESSION_EXPIRED_TEXT);
    throw error;
  }

  const quiet =
    status === 403 ||
    (status === 404 && method === 'get') ||
    (config?.quietWhenUnreachable === true && isNoConnectionError(error));
  if (!quiet) showFailure(config, errorMessage(error));
  throw error;
});

export type { AxiosError };
