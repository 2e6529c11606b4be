import { afterEach, describe, expect, it, vi } from 'vitest';

// config.ts reads its values when first imported, as the page does once.
async function freshConfig() {
  vi.resetModules();
  return import('./config');
}

afterEach(() => {
  delete window.__MERCAVOLT__;
});

const invoke = () => Promise.reject(new Error('not in this test'));

describe('API_BASE_URL', () => {
  it('is the address the host hands over, without trailing slashes', async () => {
    window.__MERCAVOLT__ = { invoke, apiBaseUrl: 'http://127.0.0.1:40123/api/v1/' };
    expect((await freshConfig()).API_BASE_URL).toBe('http://127.0.0.1:40123/api/v1');
  });

  it.each([
    ['no host', undefined],
    ['a host that hands no address', { invoke }],
    ['a host that hands an empty address', { invoke, apiBaseUrl: '' }],
    ['a host that hands something else', { invoke, apiBaseUrl: 8742 }],
  ])('falls back to the build setting with %s', async (_, bridge) => {
    if (bridge) window.__MERCAVOLT__ = bridge;
    const expected = (import.meta.env.VITE_API_BASE_URL ?? '').replace(/\/+$/, '');
    expect(expected).not.toBe('');
    expect((await freshConfig()).API_BASE_URL).toBe(expected);
  });
});
