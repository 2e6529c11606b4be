// The single door to the desktop host. The host injects `window.__MERCAVOLT__`
// before the page's own scripts run; in a plain browser (tests, `vite preview`)
// it is absent, every command rejects and there is no host setting.

export type HostArgs = Record<string, unknown>;

interface HostBridge {
  invoke(command: string, args?: HostArgs, options?: unknown): Promise<unknown>;
  /** The business service's address the host was started with (read-only). */
  readonly apiBaseUrl?: unknown;
}

declare global {
  interface Window {
    __MERCAVOLT__?: HostBridge;
  }
}

function hostBridge(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__MERCAVOLT__;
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
  const bridge = hostBridge();
  if (!bridge || typeof bridge.invoke !== 'function') {
    return Promise.reject(new Error('host bridge unavailable'));
  }
  try {
    return bridge.invoke(command, args, options) as Promise<T>;
  } catch (err) {
    return Promise.reject(err);
  }
}

/**
 * The business service's address chosen when the host started (its --api-url
 * option or config file, else the address the interface was built with), or
 * undefined without a host. The host checked it; an empty value counts as none.
 */
export function hostApiBaseUrl(): string | undefined {
  const value = hostBridge()?.apiBaseUrl;
  return typeof value === 'string' && value !== '' ? value : undefined;
}
