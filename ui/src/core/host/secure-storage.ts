// Session secrets live in the desktop keychain through the host. When the
// keychain cannot take a value (no Secret Service, locked, plain browser) the
// value goes to a local-storage fallback entry so the session still survives a
// restart. Values are never written to the console.

import { invoke } from './host-bridge';

const FALLBACK_PREFIX = 'mercavolt-auth-fallback:';

function fallbackName(key: string): string {
  return FALLBACK_PREFIX + key;
}

function readFallback(key: string): string | null {
  try {
    return window.localStorage.getItem(fallbackName(key));
  } catch {
    return null;
  }
}

function writeFallback(key: string, value: string): void {
  try {
    window.localStorage.setItem(fallbackName(key), value);
  } catch (err) {
    console.warn(`[secureStorage] Failed to write the local fallback of "${key}":`, err);
  }
}

function dropFallback(key: string): void {
  try {
    window.localStorage.removeItem(fallbackName(key));
  } catch {
    // Storage unavailable: there is nothing to remove either.
  }
}

/** Stores a secret in the keychain; false (with a warning) when that failed. */
async function secureSet(key: string, value: string): Promise<boolean> {
  try {
    await invoke('secure_set', { key, value });
    return true;
  } catch (err) {
    console.warn(`[secureStorage] Failed to store "${key}" in the OS keychain:`, err);
    return false;
  }
}

/** Reads a secret from the keychain; null when absent or when the read failed. */
export async function secureGet(key: string): Promise<string | null> {
  try {
    const value = await invoke<unknown>('secure_get', { key });
    return typeof value === 'string' ? value : null;
  } catch (err) {
    console.warn(`[secureStorage] Failed to read "${key}" from the OS keychain:`, err);
    return null;
  }
}

/** Deletes a secret from the keychain; a failure is only logged. */
export async function secureDelete(key: string): Promise<void> {
  try {
    await invoke('secure_delete', { key });
  } catch (err) {
    console.warn(`[secureStorage] Failed to delete "${key}" from the OS keychain:`, err);
  }
}

/** Keychain first; the fallback entry holds the value only while the keychain cannot. */
export async function storeSessionItem(key: string, value: string): Promise<void> {
  if (await secureSet(key, value)) {
    dropFallback(key);
  } else {
    writeFallback(key, value);
  }
}

/** The keychain copy wins; the fallback entry is read only when the keychain has none. */
export async function loadSessionItem(key: string): Promise<string | null> {
  const value = await secureGet(key);
  if (typeof value === 'string') return value;
  return readFallback(key);
}

/** Removes both copies; the fallback goes even when the keychain delete failed. */
export async function removeSessionItem(key: string): Promise<void> {
  await secureDelete(key);
  dropFallback(key);
}
