import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeKeychain, type FakeKeychain } from '../test-support/fake-keychain';
import {
  installScriptedTransport,
  settle,
  type ScriptedTransport,
} from '../test-support/scripted-transport';
import { useAuthStore } from './auth-store';

let keychain: FakeKeychain;
let transport: ScriptedTransport;
const initial = useAuthStore.getState();

beforeEach(() => {
  localStorage.clear();
  keychain = installFakeKeychain();
  transport = installScriptedTransport();
  useAuthStore.setState(initial, true);
});

afterEach(() => {
  transport.uninstall();
  keychain.uninstall();
  vi.restoreAllMocks();
});

const owner = { _id: 'u1', role: 'BUSINESS_OWNER', name: 'Ada' };

describe('restoring a saved session', () => {
  it('signs in from the keychain, also without a refresh token', async () => {
    keychain.entries.set('access_token', 'tok');
    keychain.entries.set('user_json', JSON.stringify(owner));
    await useAuthStore.getState().initAuth();
    expect(useAuthStore.getState()).toMatchObject({
      isAuthReady: true,
      isAuthenticated: true,
      accessToken: 'tok',
      refreshToken: null,
      user: owner,
    });
  });

  it.each([
    ['nothing saved', {}],
    ['no access token', { user_json: JSON.stringify(owner) }],
    ['no user record', { access_token: 'tok', refresh_token: 'r' }],
  ])('stays signed out with %s', async (_, saved: Record<string, string>) => {
    for (const [k, v] of Object.entries(saved)) keychain.entries.set(k, v);
    await useAuthStore.getState().initAuth();
    expect(useAuthStore.getState()).toMatchObject({ isAuthReady: true, isAuthenticated: false });
  });

  it.each([['not json {'], ['null'], ['"just text"']])(
    'logs and stays signed out when the saved user is %s',
    async (userJson) => {
      const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
      keychain.entries.set('access_token', 'tok');
      keychain.entries.set('user_json', userJson);
      await useAuthStore.getState().initAuth();
      expect(useAuthStore.getState()).toMatchObject({ isAuthReady: true, isAuthenticated: false });
      expect(warn.mock.calls[0]?.[0]).toBe('[authStore] Failed to restore session from keychain:');
    },
  );
});

describe('signing in and out', () => {
  it.each([
    ['wrapped in data', (r: object) => ({ data: r })],
    ['at the top level', (r: object) => r],
  ])('accepts a sign-in answer %s and keeps the session items', async (_, shape) => {
    transport.autoAnswer(() => [
      200,
      shape({ accessToken: 'a1', refreshToken: 'r1', user: owner }),
    ]);
    await useAuthStore.getState().login('ada@shop.ng', 'pw');
    expect(transport.requests[0]).toMatchObject({
      url: '/auth/login',
      body: { email: 'ada@shop.ng', password: 'pw' },
      authorization: undefined,
    });
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: true,
      isLoading: false,
      user: owner,
    });
    expect(Object.fromEntries(keychain.entries)).toEqual({
      access_token: 'a1',
      refresh_token: 'r1',
      user_json: JSON.stringify(owner),
    });
  });

  it.each([
    [401, { message: 'Invalid email or password' }, 'Invalid email or password'],
    [401, {}, 'Login failed'],
    [200, { accessToken: '', user: null }, 'Login failed'],
  ])(
    'a sign-in answered %i %j stores its failure text and rethrows',
    async (status, body, text) => {
      transport.autoAnswer(() => [status, body]);
      await expect(useAuthStore.getState().login('a@b.ng', 'x')).rejects.toBeTruthy();
      expect(useAuthStore.getState()).toMatchObject({
        isAuthenticated: false,
        isLoading: false,
        error: text,
      });
    },
  );

  it('signing out clears the session and its items', async () => {
    keychain.entries.set('access_token', 'a');
    keychain.entries.set('refresh_token', 'r');
    keychain.entries.set('user_json', '{}');
    useAuthStore.setState({
      user: owner,
      accessToken: 'a',
      refreshToken: 'r',
      isAuthenticated: true,
      businessProfile: { name: 'Shop' },
    });
    useAuthStore.getState().logout();
    expect(useAuthStore.getState()).toMatchObject({
      user: null,
      accessToken: null,
      refreshToken: null,
      businessProfile: null,
      isAuthenticated: false,
    });
    await settle(() => keychain.entries.size === 0);
    // The service is told to end that sign-in; the local sign-out did not wait.
    await settle(() => transport.pending().length === 1);
    expect(transport.pending()[0]).toMatchObject({
      method: 'POST',
      url: '/auth/logout',
      headers: { Authorization: 'Bearer a' },
    });
  });

  it('signs out locally when the service cannot be told', async () => {
    useAuthStore.setState({ user: owner, accessToken: 'a', isAuthenticated: true });
    transport.autoAnswer(() => [503, { message: 'down' }]);
    useAuthStore.getState().logout();
    await settle(() => transport.requests.length === 1);
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, accessToken: null });
  });

  it('sends the registration body and returns the whole answer', async () => {
    transport.autoAnswer(() => [201, { data: { id: 'b1' }, message: 'created' }]);
    const body = {
      businessName: 'B',
      businessEmail: 'b@b.ng',
      businessPhone: '1',
      businessType: 'POS',
      ownerName: 'O',
      ownerEmail: 'o@b.ng',
    };
    await expect(useAuthStore.getState().register(body)).resolves.toEqual({
      data: { id: 'b1' },
      message: 'created',
    });
    expect(transport.requests[0]).toMatchObject({ url: '/business/register', body });
  });
});

describe('session refresh', () => {
  it('merges the business id and new tokens into the session', async () => {
    useAuthStore.setState({
      user: owner,
      accessToken: 'a',
      refreshToken: 'r',
      isAuthenticated: true,
    });
    transport.autoAnswer(() => [
      200,
      { data: { accessToken: 'a2', refreshToken: 'r2', businessId: 'b9' } },
    ]);
    await useAuthStore.getState().refreshSession();
    expect(transport.requests[0]).toMatchObject({
      url: '/auth/refresh',
      body: { userId: 'u1', refreshToken: 'r' },
    });
    expect(useAuthStore.getState()).toMatchObject({
      accessToken: 'a2',
      refreshToken: 'r2',
      user: { ...owner, businessId: 'b9' },
    });
    await settle(() => keychain.entries.get('access_token') === 'a2');
  });

  it('ignores failures and sends nothing without a refresh token', async () => {
    useAuthStore.setState({
      user: owner,
      accessToken: 'a',
      refreshToken: null,
      isAuthenticated: true,
    });
    await useAuthStore.getState().refreshSession();
    expect(transport.requests).toHaveLength(0);

    useAuthStore.setState({ refreshToken: 'r' });
    transport.autoAnswer(() => [401, { message: 'expired' }]);
    await useAuthStore.getState().refreshSession();
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: true, accessToken: 'a' });
  });

  it('does not write a session back after the user signed out meanwhile', async () => {
    useAuthStore.setState({
      user: owner,
      accessToken: 'a',
      refreshToken: 'r',
      isAuthenticated: true,
    });
    const refreshing = useAuthStore.getState().refreshSession();
    await settle(() => transport.pending().length === 1);
    useAuthStore.getState().logout();
    transport.pending()[0]!.answer(200, { accessToken: 'late', refreshToken: 'late-r' });
    await refreshing;
    await settle(() => keychain.entries.size === 0);
    expect(useAuthStore.getState().accessToken).toBeNull();
  });
});

describe('resolveCurrentBranchId', () => {
  it.each([
    [{ branchId: 'b-own' }, 'b-own'],
    [{ business: { branches: [{ id: 'b-id', _id: 'b-_id' }] } }, 'b-id'],
    [{ business: { branches: [{ _id: 'b-_id' }] } }, 'b-_id'],
  ])('takes the branch from the user record %j without a request', async (fields, expected) => {
    useAuthStore.setState({ user: { ...owner, ...fields }, isAuthenticated: true });
    await expect(useAuthStore.getState().resolveCurrentBranchId()).resolves.toBe(expected);
    expect(transport.requests).toHaveLength(0);
  });

  it('asks the service once per call until a branch exists, then remembers it', async () => {
    useAuthStore.setState({ user: owner, accessToken: 'a', isAuthenticated: true });
    transport.autoAnswer(() => [200, { data: [] }]);
    await expect(useAuthStore.getState().resolveCurrentBranchId()).resolves.toBeNull();
    await expect(useAuthStore.getState().resolveCurrentBranchId()).resolves.toBeNull();
    expect(transport.requests).toHaveLength(2);

    transport.autoAnswer(() => [200, [{ id: 'first', name: 'Main' }]]);
    await expect(useAuthStore.getState().resolveCurrentBranchId()).resolves.toBe('first');
    await expect(useAuthStore.getState().resolveCurrentBranchId()).resolves.toBe('first');
    expect(transport.requests).toHaveLength(3);
    expect(useAuthStore.getState().user?.branchId).toBe('first');
    // Not written to the keychain until a later refresh stores the whole record.
    expect(keychain.entries.has('user_json')).toBe(false);
  });
});
