import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { useDroppedWritesStore } from '../queues/dropped-writes';
import {
  pointApiClientAt,
  signIn,
  signOut,
  startStubService,
  unreachableBaseURL,
  type StubHandler,
  type StubService,
} from '../test-support/stub-service';
import { collectionsToFetch, endpointFor } from './sync-collections';
import { attachSyncConnectivityListeners, syncDown } from './sync-service';
import { registerSyncStamp } from './sync-stamp';
import { SYNC_STORE_KEY, useSyncStore } from './sync-store';

let service: StubService;
let offlineURL: string;
let alerts: string[];
const stamp = vi.fn();

beforeAll(async () => {
  service = await startStubService(() => ({ status: 201, body: {} }));
  offlineURL = await unreachableBaseURL();
  registerSyncStamp(stamp);
});
afterAll(() => service.close());

const initial = useSyncStore.getState();
beforeEach(() => {
  localStorage.clear();
  useSyncStore.setState({ ...initial, collections: { ...initial.collections }, actionQueue: [] });
  useDroppedWritesStore.setState({ dropped: [] });
  service.requests.length = 0;
  service.setHandler(() => ({ status: 201, body: {} }));
  pointApiClientAt(service.baseURL);
  signIn();
  stamp.mockClear();
  alerts = [];
  vi.spyOn(window, 'alert').mockImplementation((text?: unknown) => void alerts.push(String(text)));
  for (const level of ['log', 'warn', 'error'] as const) {
    vi.spyOn(console, level).mockImplementation(() => undefined);
  }
});

afterEach(() => vi.restoreAllMocks());

const sent = () => service.requests.map((r) => `${r.method} ${r.path}`);

/** Adds documents while the service is unreachable, so their actions wait in the queue. */
function addOffline(
  ...docs: { collection: 'invoices' | 'estimates' | 'notifications'; id?: string }[]
) {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
  const added = docs.map(({ collection, id }) =>
    useSyncStore.getState().addDoc(collection, { id, title: 'x' }),
  );
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  return added;
}

describe('endpoints', () => {
  it.each([
    ['sales', 'sales'],
    ['expenses', 'expenses'],
    ['notifications', 'alerts'],
    ['staff', 'users'],
    ['invoices', 'invoices'],
    ['estimates', 'estimates'],
    ['clients', 'clients'],
  ])('%s → /%s', (collection, endpoint) => {
    expect(endpointFor(collection)).toBe(endpoint);
  });

  it.each([
    [{ role: 'SHOP_ATTENDANT' }, ['sales', 'expenses', 'notifications']],
    [
      { role: 'SHOP_ATTENDANT', permissions: ['view_staff'] },
      ['sales', 'expenses', 'notifications', 'staff'],
    ],
    [{ role: 'BRANCH_MANAGER', isOwner: true }, ['sales', 'expenses', 'notifications', 'staff']],
    [{ role: 'SUPER_ADMIN' }, ['sales', 'expenses', 'notifications', 'staff']],
  ])('fetches for %j: %j', (user, names) => {
    expect(collectionsToFetch(user)).toEqual(names);
  });
});

describe('document changes', () => {
  it('adds an invoice offline with a new id and time, and sends it when the device comes online', async () => {
    const [doc] = addOffline({ collection: 'invoices' });
    expect(doc!.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(doc!.createdAt).toMatch(/Z$/);
    const { collections, actionQueue } = useSyncStore.getState();
    expect(collections.invoices).toEqual([doc]);
    expect(actionQueue).toEqual([
      { type: 'ADD', collection: 'invoices', payload: doc, id: expect.any(String) },
    ]);
    expect(JSON.parse(localStorage.getItem(SYNC_STORE_KEY)!).state.actionQueue).toHaveLength(1);
    expect(service.requests).toHaveLength(0);

    const detach = attachSyncConnectivityListeners(); // online now: replays at once
    await vi.waitFor(() => expect(useSyncStore.getState().actionQueue).toHaveLength(0));
    window.dispatchEvent(new Event('online'));
    detach();
    expect(service.requests).toEqual([
      expect.objectContaining({
        method: 'POST',
        path: '/invoices',
        body: doc,
        headers: expect.objectContaining({ 'idempotency-key': actionQueue[0]!.id }),
      }),
    ]);
  });

  it('maps update and delete to PUT and DELETE on the endpoint', async () => {
    const [note] = addOffline({ collection: 'notifications', id: 'n1' });
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    useSyncStore.getState().updateDoc('notifications', 'n1', { read: true });
    expect(useSyncStore.getState().collections.notifications).toEqual([{ ...note, read: true }]);
    useSyncStore.getState().deleteDoc('notifications', 'n1');
    expect(useSyncStore.getState().collections.notifications).toEqual([]);
    expect(useSyncStore.getState().actionQueue.map((a) => [a.type, a.payload])).toEqual([
      ['ADD', note],
      ['UPDATE', { id: 'n1', read: true }],
      ['DELETE', { id: 'n1' }],
    ]);
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
    await useSyncStore.getState().processQueue();
    expect(sent()).toEqual(['POST /alerts', 'PUT /alerts/n1', 'DELETE /alerts/n1']);
  });
});

describe('before sign-in', () => {
  it('holds the actions until the session is restored, then sends them once', async () => {
    addOffline({ collection: 'invoices', id: 'INV-7' });
    signOut();
    await useSyncStore.getState().processQueue();
    const detach = attachSyncConnectivityListeners();
    expect(service.requests).toHaveLength(0);
    expect(alerts).toEqual([]);
    signIn();
    await vi.waitFor(() => expect(useSyncStore.getState().actionQueue).toHaveLength(0));
    signOut();
    signIn();
    detach();
    expect(sent()).toEqual(['POST /invoices']);
  });
});

describe('replay pass', () => {
  type Case = {
    name: string;
    answer: ReturnType<StubHandler> | 'offline';
    left: number;
    dropped: number;
    alert: RegExp | null;
  };
  const cases: Case[] = [
    {
      name: '400 drops it and sends the next',
      answer: { status: 400, body: { message: 'bad' } },
      left: 0,
      dropped: 1,
      alert: null,
    },
    {
      name: '422 stops with the backend alert',
      answer: { status: 422, body: { message: 'invalid' } },
      left: 2,
      dropped: 0,
      alert: /^Backend Sync Error:\n\{\n {2}"message": "invalid"\n\}$/,
    },
    {
      name: '500 is temporary: kept, with the backend alert',
      answer: { status: 500, body: { message: 'db down' } },
      left: 2,
      dropped: 0,
      alert: /^Backend Sync Error:/,
    },
    {
      name: 'no connection stops with the sync alert',
      answer: 'offline',
      left: 2,
      dropped: 0,
      alert: /^Sync Error: /,
    },
  ];
  it.each(cases)('first action answered: $name', async (c) => {
    const [first] = addOffline(
      { collection: 'invoices', id: 'INV-1' },
      { collection: 'invoices', id: 'INV-2' },
    );
    const queued = useSyncStore.getState().actionQueue;
    if (c.answer === 'offline') pointApiClientAt(offlineURL);
    else {
      const answer = c.answer;
      service.setHandler((req) =>
        (req.body as { id: string }).id === first!.id ? answer : { status: 201, body: {} },
      );
    }
    await useSyncStore.getState().processQueue();
    expect(useSyncStore.getState().actionQueue).toEqual(queued.slice(queued.length - c.left));
    expect(useDroppedWritesStore.getState().dropped).toHaveLength(c.dropped);
    if (c.alert) expect(alerts).toEqual([expect.stringMatching(c.alert)]);
    else expect(alerts).toEqual([]);
    expect(useSyncStore.getState().isSyncing).toBe(false);
  });
});

describe('sync down and full sync', () => {
  const lists: Record<string, unknown> = {
    '/sales': { data: [{ id: 's1' }], meta: {} },
    '/expenses': [{ id: 'e1' }],
    '/alerts': { data: [{ id: 'a1' }] },
    '/users': { data: [{ id: 'u1' }] },
  };

  it('skips the staff list for an attendant without staff rights and suppresses toasts', async () => {
    useAuthStore.setState({ user: { _id: 'u2', role: 'SHOP_ATTENDANT' } });
    service.setHandler((req) => ({ status: 200, body: lists[req.path] }));
    await syncDown();
    expect(sent()).toEqual(['GET /sales', 'GET /expenses', 'GET /alerts']);
    const { collections } = useSyncStore.getState();
    expect(collections.sales).toEqual([{ id: 's1' }]);
    expect(collections.expenses).toEqual([{ id: 'e1' }]);
    expect(collections.notifications).toEqual([{ id: 'a1' }]);
    expect(stamp).toHaveBeenCalledTimes(1);
  });

  it('does nothing while signed out', async () => {
    signOut();
    await syncDown();
    expect(service.requests).toHaveLength(0);
  });

  it.each(['down', 'all'] as const)(
    'sync %s keeps a collection whose answer is not a list',
    async (mode) => {
      useSyncStore.getState().setCollection('notifications', [{ id: 'kept' }]);
      service.setHandler((req) =>
        req.path === '/alerts'
          ? { status: 200, body: { data: { lowStock: 3 } } }
          : { status: 200, body: lists[req.path] },
      );
      if (mode === 'down') await syncDown();
      else await useSyncStore.getState().syncAll();
      expect(useSyncStore.getState().collections.notifications).toEqual([{ id: 'kept' }]);
      expect(useSyncStore.getState().collections.staff).toEqual([{ id: 'u1' }]);
    },
  );

  it('full sync replays the queue first, fetches, stamps the time and says so', async () => {
    addOffline({ collection: 'estimates', id: 'EST-1' });
    service.setHandler((req) =>
      req.method === 'GET' ? { status: 200, body: lists[req.path] } : { status: 201, body: {} },
    );
    const before = Date.now();
    await useSyncStore.getState().syncAll();
    expect(sent()).toEqual([
      'POST /estimates',
      'GET /sales',
      'GET /expenses',
      'GET /alerts',
      'GET /users',
    ]);
    expect(useSyncStore.getState().lastSyncTime).toBeGreaterThanOrEqual(before);
    expect(alerts).toEqual(['Sync complete! All data is up to date.']);
  });

  it('full sync goes on past a failed collection', async () => {
    service.setHandler((req) =>
      req.path === '/expenses' ? { status: 500, body: {} } : { status: 200, body: lists[req.path] },
    );
    await useSyncStore.getState().syncAll();
    expect(useSyncStore.getState().collections.staff).toEqual([{ id: 'u1' }]);
    expect(alerts).toEqual(['Sync complete! All data is up to date.']);
  });

  it('full sync while offline only says so', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    await useSyncStore.getState().syncAll();
    expect(alerts).toEqual(['You are offline. Cannot sync right now.']);
    expect(service.requests).toHaveLength(0);
  });
});

describe('restore', () => {
  it('lays stored fields over the defaults, keeping collections the store did not know', async () => {
    localStorage.setItem(
      SYNC_STORE_KEY,
      JSON.stringify({
        state: { collections: { invoices: [{ id: 'INV-1' }] }, actionQueue: [], lastSyncTime: 5 },
        version: 0,
      }),
    );
    await useSyncStore.persist.rehydrate();
    const s = useSyncStore.getState();
    expect(s.collections.invoices).toEqual([{ id: 'INV-1' }]);
    expect(s.collections.estimates).toEqual([]);
    expect(s.lastSyncTime).toBe(5);
    expect(s.isSyncing).toBe(false);
  });
});
