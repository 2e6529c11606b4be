import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeKeychain, type FakeKeychain } from '../test-support/fake-keychain';
import {
  loadSessionItem,
  removeSessionItem,
  secureDelete,
  secureGet,
  storeSessionItem,
} from './secure-storage';

const FALLBACK = 'mercavolt-auth-fallback:access_token';
let keychain: FakeKeychain;
let warn: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  localStorage.clear();
  keychain = installFakeKeychain();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  keychain.uninstall();
  warn.mockRestore();
});

describe('session items', () => {
  it('keeps the value in the keychain and leaves no fallback entry', async () => {
    localStorage.setItem(FALLBACK, 'stale');
    await storeSessionItem('access_token', 'tok-1');
    await storeSessionItem('access_token', 'tok-2');
    expect(keychain.entries.get('access_token')).toBe('tok-2');
    expect(localStorage.getItem(FALLBACK)).toBeNull();
    expect(await loadSessionItem('access_token')).toBe('tok-2');
    expect(warn).not.toHaveBeenCalled();
  });

  it('falls back to local storage while the keychain is unavailable, without logging the value', async () => {
    keychain.broken = true;
    await storeSessionItem('access_token', 'secret-token');
    expect(localStorage.getItem(FALLBACK)).toBe('secret-token');
    expect(await loadSessionItem('access_token')).toBe('secret-token');
    await removeSessionItem('access_token');
    expect(localStorage.getItem(FALLBACK)).toBeNull();
    expect(await loadSessionItem('access_token')).toBeNull();

    const logged = warn.mock.calls.map((c: unknown[]) => c.map(String).join(' ')).join('\n');
    expect(logged).toContain('[secureStorage] Failed to store "access_token" in the OS keychain:');
    expect(logged).toContain('[secureStorage] Failed to read "access_token" from the OS keychain:');
    expect(logged).toContain(
      '[secureStorage] Failed to delete "access_token" from the OS keychain:',
    );
    expect(logged).not.toContain('secret-token');
  });

  it('prefers the keychain copy over a fallback left from an earlier run', async () => {
    localStorage.setItem(FALLBACK, 'from-last-run');
    expect(await loadSessionItem('access_token')).toBe('from-last-run');
    keychain.entries.set('access_token', 'from-keychain');
    expect(await loadSessionItem('access_token')).toBe('from-keychain');
    keychain.entries.set('access_token', '');
    expect(await loadSessionItem('access_token')).toBe('');
  });

  it('reads and deletes a key never written without a complaint', async () => {
    expect(await secureGet('never_written')).toBeNull();
    await secureDelete('never_written');
    expect(warn).not.toHaveBeenCalled();
  });

  it('works without any host at all (plain browser), through the fallback', async () => {
    keychain.uninstall();
    await storeSessionItem('user_json', '{"_id":"u1"}');
    expect(localStorage.getItem('mercavolt-auth-fallback:user_json')).toBe('{"_id":"u1"}');
    expect(await loadSessionItem('user_json')).toBe('{"_id":"u1"}');
    expect(String(warn.mock.calls[0]?.[1])).toContain('host bridge unavailable');
  });
});
