import { afterEach, describe, expect, it, vi } from 'vitest';
import type { StateStorage } from 'zustand/middleware';
import { holdableStrings } from './durable-storage';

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

describe('holdable storage', () => {
  it('writes through until held, then keeps only the newest write until flushed', () => {
    const inner = memoryStrings();
    const s = holdableStrings(inner);
    s.setItem('q', 'a');
    expect(inner.data.get('q')).toBe('a');

    s.hold();
    s.setItem('q', 'b');
    s.setItem('q', 'c');
    expect(inner.data.get('q')).toBe('a');
    expect(s.getItem('q')).toBe('c');

    s.flush();
    expect(inner.data.get('q')).toBe('c');
    s.setItem('q', 'd');
    expect(inner.data.get('q')).toBe('c');

    s.release();
    expect(inner.data.get('q')).toBe('d');
    s.setItem('q', 'e');
    expect(inner.data.get('q')).toBe('e');
  });

  it('keeps a held value whose write failed, and reports the failure', () => {
    const inner = memoryStrings();
    const s = holdableStrings(inner);
    s.hold();
    s.setItem('q', 'b');
    inner.failing = true;
    expect(() => s.flush()).toThrow('quota');
    expect(s.getItem('q')).toBe('b');
    inner.failing = false;
    s.release();
    expect(inner.data.get('q')).toBe('b');
  });
});
