// Who is signed in. Holds the user record, the two tokens and the business
// profile in memory; the tokens and the user record also live in the keychain
// (with the local-storage fallback) so a restart resumes the session.

import { create } from 'zustand';
import {
  apiClient,
  bindSession,
  postLogout,
  postRefresh,
  type RefreshResult,
} from '../api/api-client';
import { serverMessage } from '../api/api-errors';
import { recordId, unwrapResult } from '../api/envelope';
import { loadSessionItem, removeSessionItem, storeSessionItem } from '../host/secure-storage';
import { getBranches, readBranchList } from '../reference/branch-service';
import { SESSION_ITEMS, type User } from './user';

export interface LoginResult {
  accessToken?: string;
  refreshToken?: string;
  user?: User;
  [field: string]: unknown;
}

/** The body of POST /business/register. */
export interface RegistrationBody {
  businessName: string;
  businessEmail: string;
  businessPhone: string;
  businessAddress?: string;
  businessType: string;
  ownerName: string;
  ownerEmail: string;
  /** An invitation's code or whole link; left out when none was given. */
  referralCode?: string;
}

export type BusinessProfile = Record<string, unknown>;

export interface AuthState {
  user: User | null;
  accessToken: string | null;
  refreshToken: string | null;
  isAuthenticated: boolean;
  isAuthReady: boolean;
  /** True while a sign-in, registration or password-reset call runs. */
  isLoading: boolean;
  /** The last failure text of those calls, shown by the sign-in screens. */
  error: string | null;
  businessProfile: BusinessProfile | null;

  initAuth: () => Promise<void>;
  login: (email: string, password: string) => Promise<LoginResult>;
  register: (body: RegistrationBody) => Promise<unknown>;
  forgotPassword: (email: string) => Promise<unknown>;
  verifyOtp: (email: string, otp: string) => Promise<unknown>;
  resetPassword: (email: string, otp: string, password: string) => Promise<unknown>;
  setTokens: (accessToken: string, refreshToken: string) => void;
  applyRefreshedSession: (result: RefreshResult) => void;
  setBusinessProfile: (profile: BusinessProfile | null) => void;
  /** GET /business/profile into `businessProfile`; a failure leaves it as it was. */
  loadBusinessProfile: () => Promise<void>;
  /** Replaces the in-memory user record (the wallet stores new bank details this way). */
  setUser: (user: User) => void;
  logout: () => void;
  clearError: () => void;
  refreshSession: () => Promise<void>;
  resolveCurrentBranchId: () => Promise<string | null>;
}

function storeAll(user: User, accessToken: string, refreshToken: string | null): Promise<unknown> {
  const writes = [
    storeSessionItem(SESSION_ITEMS.accessToken, accessToken),
    storeSessionItem(SESSION_ITEMS.user, JSON.stringify(user)),
  ];
  // No refresh token in this session: an older one must not linger for the next restore.
  writes.push(
    refreshToken
      ? storeSessionItem(SESSION_ITEMS.refreshToken, refreshToken)
      : removeSessionItem(SESSION_ITEMS.refreshToken),
  );
  return Promise.all(writes);
}

function parseUser(json: string): User {
  const parsed: unknown = JSON.parse(json);
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) {
    throw new Error('the saved user record is not an object');
  }
  return parsed as User;
}

/** Runs one of the sign-in-screen calls with the shared busy and error handling. */
async function screenCall<T>(
  set: (partial: Partial<AuthState>) => void,
  defaultError: string,
  call: () => Promise<T>,
): Promise<T> {
  set({ isLoading: true, error: null });
  try {
    const result = await call();
    set({ isLoading: false });
    return result;
  } catch (err) {
    set({ isLoading: false, error: serverMessage(err) ?? defaultError });
    throw err;
  }
}

export const useAuthStore = create<AuthState>()((set, get) => ({
  user: null,
  accessToken: null,
  refreshToken: null,
  isAuthenticated: false,
  isAuthReady: false,
  isLoading: false,
  error: null,
  businessProfile: null,

  initAuth: async () => {
    try {
      const [accessToken, refreshToken, userJson] = await Promise.all([
        loadSessionItem(SESSION_ITEMS.accessToken),
        loadSessionItem(SESSION_ITEMS.refreshToken),
        loadSessionItem(SESSION_ITEMS.user),
      ]);
      if (accessToken && userJson) {
        const user = parseUser(userJson);
        set({ user, accessToken, refreshToken: refreshToken || null, isAuthenticated: true });
      }
    } catch (err) {
      console.warn('[authStore] Failed to restore session from keychain:', err);
    } finally {
      set({ isAuthReady: true });
    }
  },

  login: (email, password) =>
    screenCall(set, 'Login failed', async () => {
      const response = await apiClient.post('/auth/login', { email, password });
      const result = unwrapResult<LoginResult>(response.data) ?? {};
      const { accessToken, refreshToken, user } = result;
      if (typeof accessToken !== 'string' || !accessToken || !user || typeof user !== 'object') {
        // A sign-in answer without a token or user would leave a session that
        // cannot make a single request; treat it as the failure it is.
        throw new Error('the sign-in answer carries no session');
      }
      const refresh = typeof refreshToken === 'string' && refreshToken ? refreshToken : null;
      await storeAll(user, accessToken, refresh);
      set({ user, accessToken, refreshToken: refresh, isAuthenticated: true });
      return result;
    }),

  register: (body) =>
    screenCall(set, 'Registration failed', async () => {
      const response = await apiClient.post('/business/register', body);
      return response.data as unknown;
    }),

  forgotPassword: (email) =>
    screenCall(set, 'Failed to request password reset', async () =>
      unwrapResult((await apiClient.post('/auth/forgot-password', { email })).data),
    ),

  verifyOtp: (email, otp) =>
    screenCall(set, 'Invalid or expired code', async () =>
      unwrapResult((await apiClient.post('/auth/verify-otp', { email, otp })).data),
    ),

  resetPassword: (email, otp, password) =>
    screenCall(set, 'Failed to reset password', async () =>
      unwrapResult((await apiClient.post('/auth/reset-password', { email, otp, password })).data),
    ),

  setTokens: (accessToken, refreshToken) => {
    set({ accessToken, refreshToken });
    void storeSessionItem(SESSION_ITEMS.accessToken, accessToken);
    void storeSessionItem(SESSION_ITEMS.refreshToken, refreshToken);
  },

  applyRefreshedSession: (result) => {
    const { user, refreshToken } = get();
    if (!user || typeof result.accessToken !== 'string' || !result.accessToken) return;
    const nextUser: User = { ...user, businessId: result.businessId };
    const nextRefresh =
      typeof result.refreshToken === 'string' && result.refreshToken
        ? result.refreshToken
        : refreshToken;
    set({ user: nextUser, accessToken: result.accessToken, refreshToken: nextRefresh });
    void storeAll(nextUser, result.accessToken, nextRefresh);
  },

  setBusinessProfile: (profile) => set({ businessProfile: profile }),

  loadBusinessProfile: async () => {
    try {
      const response = await apiClient.get('/business/profile');
      if (get().isAuthenticated) {
        set({ businessProfile: (response.data ?? null) as BusinessProfile | null });
      }
    } catch {
      // The profile only decorates receipts; the client already reported the failure.
    }
  },

  setUser: (user) => set({ user }),

  logout: () => {
    // The service ends the sign-in too, so the tokens left behind are worth
    // nothing; offline or refused, the local sign-out goes ahead all the same.
    const ending = get().accessToken;
    if (ending) postLogout(ending).catch(() => undefined);
    set({
      user: null,
      accessToken: null,
      refreshToken: null,
      businessProfile: null,
      isAuthenticated: false,
    });
    void removeSessionItem(SESSION_ITEMS.accessToken);
    void removeSessionItem(SESSION_ITEMS.refreshToken);
    void removeSessionItem(SESSION_ITEMS.user);
  },

  clearError: () => set({ error: null }),

  refreshSession: async () => {
    const { user, refreshToken } = get();
    const userId = user?._id;
    if (!userId || !refreshToken) return;
    try {
      const result = await postRefresh(userId, refreshToken);
      // A sign-out (or another sign-in) while the call was out must not be undone.
      const now = get();
      if (!now.isAuthenticated || now.user?._id !== userId) return;
      get().applyRefreshedSession(result);
    } catch {
      // Silent on purpose: the old tokens stay until a request is answered 401,
      // which starts the client's own renewal.
    }
  },

  resolveCurrentBranchId: async () => {
    const user = get().user;
    const firstBranch = user?.business?.branches?.[0];
    const known = user?.branchId || firstBranch?.id || firstBranch?._id;
    if (known) return known;
    try {
      const branches = readBranchList(await getBranches());
      const found = recordId(branches[0]);
      if (!found) return null;
      const current = get().user;
      if (current) set({ user: { ...current, branchId: found } });
      return found;
    } catch (err) {
      console.warn('Failed to resolve branchId', err);
      return null;
    }
  },
}));

bindSession({
  getAccessToken: () => useAuthStore.getState().accessToken,
  getRefreshToken: () => useAuthStore.getState().refreshToken,
  getUserId: () => useAuthStore.getState().user?._id,
  isAuthenticated: () => useAuthStore.getState().isAuthenticated,
  setTokens: (accessToken, refreshToken) =>
    useAuthStore.getState().setTokens(accessToken, refreshToken),
  logout: () => useAuthStore.getState().logout(),
});
