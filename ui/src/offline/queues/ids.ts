// Identifiers made on this machine for queued writes and offline records.

/** A random RFC 4122 version-4 UUID; works outside secure contexts too. */
export function randomUuid(): string {
  const c = globalThis.crypto;
  if (typeof c?.randomUUID === 'function') {
    try {
      return c.randomUUID();
    } catch {
      // randomUUID exists but refuses outside a secure context; build one below.
    }
  }
  const bytes = new Uint8Array(16);
  c.getRandomValues(bytes);
  bytes[6] = (bytes[6]! & 0x0f) | 0x40;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/**
 * The key the service uses to perform one write once. It is made before the
 * first attempt and travels with every retry of the same write, so a write
 * whose answer was lost on the way back is not performed a second time.
 */
export function newIdempotencyKey(): string {
  return randomUuid();
}

export const IDEMPOTENCY_HEADER = 'Idempotency-Key';

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

/** `count` random base-36 characters (digits and lower-case letters). */
export function randomBase36(count: number): string {
  const bytes = new Uint8Array(count);
  globalThis.crypto.getRandomValues(bytes);
  // 252 = 7 × 36: values at or above it would favour the first characters.
  let out = '';
  while (out.length < count) {
    for (const b of bytes) {
      if (b < 252 && out.length < count) out += BASE36[b % 36];
    }
    globalThis.crypto.getRandomValues(bytes);
  }
  return out;
}
