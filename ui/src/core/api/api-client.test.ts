import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useToastStore } from '../notify/toast-store';
import { useAuthStore } from '../session/auth-store';
import { installFakeKeychain, type FakeKeychain } from '../test-support/fake-keychain';
import {
  installScriptedTransport,
  settle,
  type ScriptedTransport,
} from '../test-support/scripted-transport';
import { isNoConnectionError } from './api-errors';
import { apiClient, isAuthExempt, refreshAccessToken, SESSION_EXPIRED_TEXT } from './api-client';

let transport: ScriptedTransport;
let keychain: FakeKeychain;

const toastTexts = () => useToastStore.getState().toasts.map((t) => `${t.type}: ${t.message}`);

function signIn(refreshToken: string | null = 'refresh-1') {
  useAuthStore.setState({
    user: { _id: 'u1', role: 'BUSINESS_OWNER' },
    accessToken: 'old-token',
    refreshToken,
    isAuthenticated: true,
    isAuthReady: true,
  });
}

beforeEach(() => {
  keychain = installFakeKeychain();
  transport = installScriptedTransport();
  useToastStore.setState({ toasts: [] });
  signIn();
});

afterEach(() => {
  transport.uninstall();
  useAuthStore.getState().logout();
  keychain.uninstall();
});

const refreshCalls = () => transport.requests.filter((r) => r.url === '/auth/refresh');

describe('token renewal', () => {
  it('shares one renewal among three requests answered 401 and resends each once', async () => {
    const results = Promise.all([
      apiClient.get('/sales'),
      apiClient.get('/customers'),
      apiClient.get('/inventory'),
    ]);
    await settle(() => transport.pending().length === 3);
    for (const req of transport.pending()) {
      expect(req.authorization).toBe('Bearer old-token');
      req.answer(401, { message: 'Token expired' });
    }

    await settle(() => refreshCalls().length === 1);
    // Every waiting request has had its chance to start a renewal of its own.
    await settle(() => false, 20).catch(() => undefined);
    expect(refreshCalls()).toHaveLength(1);
    const refresh = refreshCalls()[0]!;
    expect(refresh.authorization).toBeUndefined();
    expect(refresh.body).toEqual({ userId: 'u1', refreshToken: 'refresh-1' });
    refresh.answer(200, { data: { accessToken: 'new-token', refreshToken: 'refresh-2' } });

    await settle(() => transport.pending().length === 3);
    const resends = transport.pending();
    expect(resends.map((r) => r.url).sort()).toEqual(['/customers', '/inventory', '/sales']);
    for (const req of resends) {
      expect(req.authorization).toBe('Bearer new-token');
      req.answer(200, { data: req.url });
    }

    const answers = await results;
    expect(answers.map((r) => (r.data as { data: string }).data)).toEqual([
      '/sales',
      '/customers',
      '/inventory',
    ]);
    expect(refreshCalls()).toHaveLength(1);
    expect(useAuthStore.getState()).toMatchObject({
      accessToken: 'new-token',
      refreshToken: 'refresh-2',
      isAuthenticated: true,
    });
    expect(toastTexts()).toEqual([]);
  });

  it('does not renew a resend that is answered 401 again', async () => {
    transport.autoAnswer((req) => {
      if (req.url === '/auth/refresh')
        return [200, { accessToken: 'new-token', refreshToken: 'r2' }];
      return [401, { message: 'Still not allowed' }];
    });
    await expect(apiClient.get('/sales')).rejects.toMatchObject({ response: { status: 401 } });
    expect(refreshCalls()).toHaveLength(1);
    expect(transport.requests.filter((r) => r.url === '/sales')).toHaveLength(2);
    expect(toastTexts()).toEqual(['error: Still not allowed']);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
  });

  it('signs out when the renewal itself is answered 401, and says the session expired', async () => {
    transport.autoAnswer((req) =>
      req.url === '/auth/refresh'
        ? [401, { message: 'Invalid refresh token' }]
        : [401, { message: 'Token expired' }],
    );
    const failure = apiClient.get('/sales');
    await expect(failure).rejects.toMatchObject({
      config: { url: '/sales' },
      response: { status: 401, data: { message: 'Token expired' } },
    });
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: false,
      user: null,
      accessToken: null,
    });
    expect(toastTexts()).toEqual([`error: ${SESSION_EXPIRED_TEXT}`]);
  });

  it('keeps the session when the renewal gets no answer, showing the 401 message', async () => {
    const failure = apiClient.get('/sales');
    await settle(() => transport.pending().length === 1);
    transport.pending()[0]!.answer(401, { message: 'Token expired' });
    await settle(() => refreshCalls().length === 1);
    refreshCalls()[0]!.fail();
    await expect(failure).rejects.toMatchObject({ response: { status: 401 } });
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: true,
      accessToken: 'old-token',
    });
    expect(toastTexts()).toEqual(['error: Token expired']);
  });

  it('without a refresh token sends no renewal and does not sign out; the next session renews for real', async () => {
    signIn(null);
    transport.autoAnswer(() => [401, { message: 'Token expired' }]);
    await expect(apiClient.get('/sales')).rejects.toBeTruthy();
    expect(refreshCalls()).toHaveLength(0);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
    expect(toastTexts()).toEqual(['error: Token expired']);

    // Signed in again, this time with a refresh token: the marker was cleared.
    signIn('refresh-9');
    transport.autoAnswer((req) => {
      if (req.url === '/auth/refresh') return [200, { accessToken: 'fresh', refreshToken: 'r10' }];
      return req.authorization === 'Bearer fresh' ? [200, { ok: true }] : [401, {}];
    });
    await expect(apiClient.get('/sales')).resolves.toMatchObject({ data: { ok: true } });
    expect(refreshCalls()).toHaveLength(1);
  });

  it('does not bring back a session that was signed out while the renewal was on the wire', async () => {
    const outcome = refreshAccessToken();
    await settle(() => refreshCalls().length === 1);
    useAuthStore.getState().logout();
    refreshCalls()[0]!.answer(200, { accessToken: 'late', refreshToken: 'late-r' });
    expect(await outcome).toBe(false);
    expect(useAuthStore.getState().accessToken).toBeNull();
  });
});

describe('auth-exempt paths', () => {
  it.each([
    ['/auth/login', true],
    ['/auth/refresh', true],
    ['/auth/forgot-password', true],
    ['/auth/verify-otp', true],
    ['/auth/reset-password', true],
    ['/business/register', true],
    ['/reports/auth/refresh/history', true],
    ['/auth/logout', false],
    ['/business/profile', false],
    ['/sales', false],
  ])('%s exempt: %s', async (path, exempt) => {
    expect(isAuthExempt(path)).toBe(exempt);
    transport.autoAnswer(() => [200, {}]);
    await apiClient.get(path);
    expect(transport.requests.at(-1)!.authorization).toBe(exempt ? undefined : 'Bearer old-token');
  });

  it('shows the service message of a 401 at sign-in and never renews it', async () => {
    transport.autoAnswer(() => [401, { message: 'Invalid email or password' }]);
    await expect(
      apiClient.post('/auth/login', { email: 'a@b.ng', password: 'x' }),
    ).rejects.toBeTruthy();
    expect(refreshCalls()).toHaveLength(0);
    expect(toastTexts()).toEqual(['error: Invalid email or password']);
  });
});

describe('error toasts', () => {
  it.each([
    ['get', 404, false],
    ['delete', 404, true],
    ['get', 403, false],
    ['post', 403, false],
    ['post', 400, true],
    ['get', 500, true],
  ] as const)('%s answered %i shows a toast: %s', async (method, status, shown) => {
    transport.autoAnswer(() => [status, { message: 'Nope' }]);
    await expect(apiClient.request({ method, url: '/customers/c1' })).rejects.toBeTruthy();
    expect(toastTexts()).toEqual(shown ? ['error: Nope'] : []);
  });

  it('stays quiet when the caller suppresses the toast', async () => {
    transport.autoAnswer(() => [500, { message: 'Nope' }]);
    await expect(apiClient.get('/sales', { suppressToast: true })).rejects.toBeTruthy();
    expect(toastTexts()).toEqual([]);
  });

  it('reports a failure with no answer as a network error and passes extra headers', async () => {
    const request = apiClient.post(
      '/sales',
      { total: 1 },
      { headers: { 'Idempotency-Key': 'k-1' } },
    );
    await settle(() => transport.pending().length === 1);
    const sent = transport.pending()[0]!;
    expect(sent.headers['Idempotency-Key']).toBe('k-1');
    expect(sent.headers['Content-Type']).toMatch(/application\/json/);
    sent.fail();
    const failure: unknown = await request.catch((e: unknown) => e);
    expect(isNoConnectionError(failure)).toBe(true);
    expect(toastTexts()).toEqual(['error: Network error — check your connection and try again.']);
  });
});
