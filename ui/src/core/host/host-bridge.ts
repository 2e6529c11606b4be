// The single door to the desktop host. The host injects `window.__MERCAVOLT__`
// before the page's own scripts run; in a plain browser (tests, `vite preview`)
// it is absent and every command rejects.

export type HostArgs = Record<string, unknown>;

interface HostBridge {
  invoke(command: string, args?: HostArgs, options?: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __MERCAVOLT__?: HostBridge;
  }
}

/**
 * Sends a command to the host and resolves with its JSON reply. Rejects with the
 * command's error (a string for the application commands), or with
 * Error("host bridge unavailable") when there is no host.
 */
export function invoke<T = unknown>(
  command: string,
  args: HostArgs = {},
  options?: unknown,
): Promise<T> {
  const bridge = typeof window === 'undefined' ? undefined : window.__MERCAVOLT__;
  if (!bridge || typeof bridge.invoke !== 'function') {
    return Promise.reject(new Error('host bridge unavailable'));
  }
  try {
    return bridge.invoke(command, args, options) as Promise<T>;
  } catch (err) {
    return Promise.reject(err);
  }
}
