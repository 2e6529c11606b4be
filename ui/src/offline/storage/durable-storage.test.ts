import { afterEach, describe, expect, it, vi } from 'vitest';
import type { StateStorage } from 'zustand/middleware';
import { holdableStorage } from './durable-storage';

function memoryStrings(): StateStorage & { data: Map<string, string>; failing: boolean } {
  const data = new Map<string, string>();
  const store = {
    data,
    failing: false,
    getItem: (name: string) => data.get(name) ?? null,
    removeItem: (name: string) => {
      data.delete(name);
    },
    setItem: (name: string, value: string) => {
      if (store.failing) throw new Error('quota');
      data.set(name, value);
    },
  };
  return store;
}

afterEach(() => vi.restoreAllMocks());

/** The state written under `name`, as text on disk. */
function stored(inner: { data: Map<string, string> }, name: string): unknown {
  const text = inner.data.get(name);
  return text === undefined ? undefined : (JSON.parse(text) as { state: unknown }).state;
}

describe('holdable storage', () => {
  it('writes through until held, then keeps only the newest write until flushed', () => {
    const inner = memoryStrings();
    const s = holdableStorage<string>(inner);
    void s.setItem('q', { state: 'a', version: 0 });
    expect(stored(inner, 'q')).toBe('a');

    s.hold();
    void s.setItem('q', { state: 'b', version: 0 });
    void s.setItem('q', { state: 'c', version: 0 });
    expect(stored(inner, 'q')).toBe('a');
    expect(s.getItem('q')).toEqual({ state: 'c', version: 0 });

    s.flush();
    expect(stored(inner, 'q')).toBe('c');
    void s.setItem('q', { state: 'd', version: 0 });
    expect(stored(inner, 'q')).toBe('c');

    s.release();
    expect(stored(inner, 'q')).toBe('d');
    void s.setItem('q', { state: 'e', version: 0 });
    expect(stored(inner, 'q')).toBe('e');
  });

  it('keeps a held value whose write failed, and reports the failure', () => {
    const inner = memoryStrings();
    const s = holdableStorage<string>(inner);
    s.hold();
    void s.setItem('q', { state: 'b', version: 0 });
    inner.failing = true;
    expect(() => s.flush()).toThrow('quota');
    expect(s.getItem('q')).toEqual({ state: 'b', version: 0 });
    inner.failing = false;
    s.release();
    expect(stored(inner, 'q')).toBe('b');
  });
});
