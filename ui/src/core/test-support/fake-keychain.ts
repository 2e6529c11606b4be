// A stand-in for the desktop host's bridge with an in-memory keychain, for the
// tests that run without the host. `broken` makes every command fail the way a
// locked or missing Secret Service does.

export interface FakeKeychain {
  entries: Map<string, string>;
  calls: Array<{ command: string; args: Record<string, unknown> }>;
  broken: boolean;
  uninstall: () => void;
}

export function installFakeKeychain(): FakeKeychain {
  const keychain: FakeKeychain = {
    entries: new Map(),
    calls: [],
    broken: false,
    uninstall: () => {
      delete window.__MERCAVOLT__;
    },
  };
  window.__MERCAVOLT__ = {
    invoke: async (command, args = {}) => {
      keychain.calls.push({ command, args });
      if (keychain.broken) throw 'Cannot create an item in a locked collection';
      const key = String(args.key);
      switch (command) {
        case 'secure_get':
          return keychain.entries.get(key) ?? null;
        case 'secure_set':
          keychain.entries.set(key, String(args.value));
          return null;
        case 'secure_delete':
          keychain.entries.delete(key);
          return null;
        default:
          throw `unknown command ${command}`;
      }
    },
  };
  return keychain;
}
