import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '@/core/api/api-client';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  unreachableBaseURL,
  type StubService,
} from '../test-support/stub-service';
import { listCacheKey, queryCacheKey } from './cache-keys';
import { loadCachedFirstRecord, loadCachedList } from './cached-list';
import { readCache, writeCache } from './local-cache';
import { loadCachedPage, type CachedPageRequest, type PagedAnswer } from './paged-load';

describe('cache keys', () => {
  it.each([
    [listCacheKey('inventory', undefined, '', null, 1, 20), 'inventory::::1:20'],
    [listCacheKey('inventory', 'b1', 'c2', 'rice', 3, 50), 'inventory:b1:c2:rice:3:50'],
    [
      // Members come out in the given order whatever order the caller used; unset ones are left out.
      queryCacheKey('q', { b: 2, c: '', a: 'x', d: null }, ['a', 'b', 'c', 'd']),
      'q:{"a":"x","b":2}',
    ],
  ])('%s', (key, expected) => {
    expect(key).toBe(expected);
  });
});

describe('writeCache and readCache', () => {
  beforeEach(() => localStorage.clear());

  it('stores exactly data and an ISO UTC cachedAt under the prefixed key', () => {
    writeCache('fashion_orders', [{ _id: 'o1' }]);
    const stored = JSON.parse(localStorage.getItem('mercavolt-cache:fashion_orders')!);
    expect(Object.keys(stored).sort()).toEqual(['cachedAt', 'data']);
    expect(stored.cachedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(readCache('fashion_orders')).toEqual(stored);
  });

  it.each([
    ['no entry', () => undefined],
    ['text that is not JSON', () => localStorage.setItem('mercavolt-cache:k', '{"data": [')],
    ['JSON that is not an entry', () => localStorage.setItem('mercavolt-cache:k', '42')],
  ])('reads %s as absent', (_name, arrange) => {
    arrange();
    expect(readCache('k')).toBeUndefined();
  });

  it('swallows a full storage and unserialisable data', () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota', 'QuotaExceededError');
    });
    expect(() => writeCache('k', [1])).not.toThrow();
    setItem.mockRestore();
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(() => writeCache('k', cyclic)).not.toThrow();
    expect(readCache('k')).toBeUndefined();
  });
});

describe('cached loads against the service', () => {
  let service: StubService;
  let offlineURL: string;
  beforeAll(async () => {
    service = await startStubService(() => ({ status: 200, body: {} }));
    offlineURL = await unreachableBaseURL();
  });
  afterAll(() => service.close());
  beforeEach(() => {
    localStorage.clear();
    pointApiClientAt(service.baseURL);
    signIn();
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  });

  const rows = [{ _id: 'a' }, { _id: 'b' }];
  const get = (path: string) => () =>
    apiClient.get<PagedAnswer<{ _id: string }>>(path, { suppressToast: true }).then((r) => r.data);
  const load = (key: string, extra: Partial<CachedPageRequest<{ _id: string }>> = {}) =>
    loadCachedPage<{ _id: string }>({ key, limit: 20, fetch: get('/inventory'), ...extra });

  it('shows the same rows and paging offline as last loaded online, with the overlay', async () => {
    const meta = { total: 42, page: 1, lastPage: 3, limit: 20 };
    service.setHandler(() => ({ status: 200, body: { data: rows, meta } }));
    const overlay = (r: { _id: string }[]) => [{ _id: 'new' }, ...r];
    const live = await load('inventory::::1:20', { overlay });
    expect(live).toEqual({ source: 'live', rows: [{ _id: 'new' }, ...rows], meta, extras: {} });
    // The snapshot holds the rows as received, not the overlay.
    expect(readCache('inventory::::1:20')!.data).toEqual({ data: rows, meta });

    pointApiClientAt(offlineURL);
    const offline = await load('inventory::::1:20', { overlay });
    expect(offline).toEqual({ source: 'cache', rows: [{ _id: 'new' }, ...rows], meta, extras: {} });
  });

  it.each([
    ['answer without meta', { data: rows }, { total: 0, page: 1, lastPage: 1, limit: 20 }, rows],
    [
      'answer without data',
      { meta: { total: 0, page: 1, lastPage: 1, limit: 20 } },
      { total: 0, page: 1, lastPage: 1, limit: 20 },
      [],
    ],
  ])('fills the defaults for an %s', async (_name, body, meta, expectedRows) => {
    service.setHandler(() => ({ status: 200, body }));
    expect(await load('k')).toMatchObject({ source: 'live', rows: expectedRows, meta });
  });

  it('pages a snapshot without meta as page 1 of 1 with its row count', async () => {
    writeCache('k', { data: rows });
    pointApiClientAt(offlineURL);
    expect(await load('k')).toMatchObject({
      source: 'cache',
      meta: { total: 2, page: 1, lastPage: 1, limit: 20 },
    });
  });

  it('restores the sales day figures from the snapshot', async () => {
    const figures = { todayRevenue: 5000, todayTransactions: 3, debtorStats: { count: 1 } };
    service.setHandler(() => ({ status: 200, body: { data: rows, ...figures, unrelated: true } }));
    const extraMembers = ['todayRevenue', 'todayTransactions', 'debtorStats', 'partialStats'];
    await load('sales:{}', { extraMembers });
    pointApiClientAt(offlineURL);
    expect(await load('sales:{}', { extraMembers })).toMatchObject({
      source: 'cache',
      extras: figures,
    });
  });

  it.each([
    ['offline with no snapshot for this exact key', 'offline'],
    ['an error answer even with a snapshot', 500],
  ] as const)('fails on %s', async (_name, mode) => {
    writeCache('inventory::::1:20', { data: rows });
    if (mode === 'offline') pointApiClientAt(offlineURL);
    else service.setHandler(() => ({ status: mode, body: { message: 'boom' } }));
    const key = mode === 'offline' ? 'inventory::rice::1:20' : 'inventory::::1:20';
    const result = await load(key);
    expect(result.source).toBe('error');
  });

  it('a fashion list falls back to its snapshot even on a server error', async () => {
    service.setHandler(() => ({ status: 200, body: { data: rows } }));
    expect(await loadCachedList('fashion_orders', get('/fashion/orders'))).toEqual({
      source: 'live',
      data: rows,
    });
    service.setHandler(() => ({ status: 500, body: {} }));
    expect(await loadCachedList('fashion_orders', get('/fashion/orders'))).toEqual({
      source: 'cache',
      data: rows,
    });
    const none = await loadCachedList('fashion_customers', get('/fashion/customers'));
    expect(none.source).toBe('none');
  });

  it('keeps the first measurement record as the snapshot, and only when there is one', async () => {
    service.setHandler(() => ({ status: 200, body: [{ _id: 'm1' }, { _id: 'm2' }] }));
    await loadCachedFirstRecord('fashion_measurements_c1', get('/fashion/measurements'));
    service.setHandler(() => ({ status: 200, body: { data: [] } }));
    await loadCachedFirstRecord('fashion_measurements_c1', get('/fashion/measurements'));
    pointApiClientAt(offlineURL);
    expect(
      await loadCachedFirstRecord('fashion_measurements_c1', get('/fashion/measurements')),
    ).toEqual({
      source: 'cache',
      data: { _id: 'm1' },
    });
  });
});
