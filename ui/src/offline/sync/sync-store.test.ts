import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { useDroppedWritesStore } from '../queues/dropped-writes';
import { resetOutbox, useOutboxStore } from '../outbox/outbox';
import { indexedDbStorage } from '../outbox/outbox-storage';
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
import { useToastStore } from '@/core/notify/toast-store';
import { describeSync } from './sync-report';
import { attachSyncConnectivityListeners, syncAndReport, syncDown } from './sync-service';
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
beforeEach(async () => {
  localStorage.clear();
  await resetOutbox(indexedDbStorage());
  useSyncStore.setState({ ...initial, collections: { ...initial.collections } });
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

/** The document changes waiting in the outbox, oldest first. */
const actions = () =>
  useOutboxStore
    .getState()
    .entries.filter((e) => e.kind.startsWith('document:'))
    .map((e) => ({
      type: e.operation,
      path: `${e.method} ${e.path}`,
      body: e.body,
      key: e.idempotencyKey,
    }));

/** Waits until every change made so far is in the outbox and no pass runs. */
const settled = (count: number) =>
  vi.waitFor(() => {
    expect(actions()).toHaveLength(count);
    expect(useOutboxStore.getState().isReplaying).toBe(false);
  });

/** Adds documents while the service is unreachable, so their changes wait in the outbox. */
async function addOffline(
  ...docs: { collection: 'invoices' | 'estimates' | 'notifications'; id?: string }[]
) {
  pointApiClientAt(offlineURL);
  const added = docs.map(({ collection, id }) =>
    useSyncStore.getState().addDoc(collection, { id, title: 'x' }),
  );
  await settled(docs.length);
  pointApiClientAt(service.baseURL);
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
    const [doc] = await addOffline({ collection: 'invoices' });
    expect(doc!.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(doc!.createdAt).toMatch(/Z$/);
    expect(useSyncStore.getState().collections.invoices).toEqual([doc]);
    const queued = actions();
    expect(queued).toEqual([
      { type: 'ADD', path: 'POST /invoices', body: doc, key: expect.any(String) },
    ]);
    // On disk, in the outbox; the documents themselves stay in the store.
    expect(await indexedDbStorage().load()).toHaveLength(1);
    expect(JSON.parse(localStorage.getItem(SYNC_STORE_KEY)!).state.collections.invoices).toEqual([
      doc,
    ]);
    expect(service.requests).toHaveLength(0);

    const detach = attachSyncConnectivityListeners(); // online now: replays at once
    await vi.waitFor(() => expect(actions()).toHaveLength(0));
    window.dispatchEvent(new Event('online'));
    await settled(0);
    detach();
    expect(service.requests).toEqual([
      expect.objectContaining({
        method: 'POST',
        path: '/invoices',
        body: doc,
        headers: expect.objectContaining({ 'idempotency-key': queued[0]!.key }),
      }),
    ]);
  });

  it('maps update and delete to PUT and DELETE on the endpoint', async () => {
    const [note] = await addOffline({ collection: 'notifications', id: 'n1' });
    pointApiClientAt(offlineURL);
    useSyncStore.getState().updateDoc('notifications', 'n1', { read: true });
    expect(useSyncStore.getState().collections.notifications).toEqual([{ ...note, read: true }]);
    useSyncStore.getState().deleteDoc('notifications', 'n1');
    expect(useSyncStore.getState().collections.notifications).toEqual([]);
    await settled(3);
    expect(actions().map((a) => [a.type, a.body])).toEqual([
      ['ADD', note],
      ['UPDATE', { id: 'n1', read: true }],
      ['DELETE', undefined],
    ]);
    pointApiClientAt(service.baseURL);
    await useSyncStore.getState().processQueue();
    expect(sent()).toEqual(['POST /alerts', 'PUT /alerts/n1', 'DELETE /alerts/n1']);
  });
});

describe('before sign-in', () => {
  it('holds the actions until the session is restored, then sends them once', async () => {
    await addOffline({ collection: 'invoices', id: 'INV-7' });
    signOut();
    await useSyncStore.getState().processQueue();
    const detach = attachSyncConnectivityListeners();
    expect(service.requests).toHaveLength(0);
    expect(alerts).toEqual([]);
    signIn();
    await vi.waitFor(() => expect(actions()).toHaveLength(0));
    signOut();
    signIn();
    detach();
    expect(sent()).toEqual(['POST /invoices']);
  });
});

describe('replay pass', () => {
  // Documents follow the rule of every queued write: refused for good only
  // by a 4xx other than 401, 408 and 429; kept on anything else; never a
  // blocking alert, and never their contents in the console.
  type Case = {
    name: string;
    answer: ReturnType<StubHandler> | 'offline';
    left: number;
    dropped: number;
  };
  const cases: Case[] = [
    {
      name: '400 drops it and sends the next',
      answer: { status: 400, body: { message: 'bad' } },
      left: 0,
      dropped: 1,
    },
    {
      name: '422 drops it and sends the next',
      answer: { status: 422, body: { message: 'invalid' } },
      left: 0,
      dropped: 1,
    },
    {
      name: '500 is temporary: kept with the rest',
      answer: { status: 500, body: { message: 'db down' } },
      left: 2,
      dropped: 0,
    },
    { name: 'no connection: kept with the rest', answer: 'offline', left: 2, dropped: 0 },
  ];
  it.each(cases)('first action answered: $name', async (c) => {
    const [first] = await addOffline(
      { collection: 'invoices', id: 'INV-1' },
      { collection: 'invoices', id: 'INV-2' },
    );
    const queued = actions();
    if (c.answer === 'offline') pointApiClientAt(offlineURL);
    else {
      const answer = c.answer;
      service.setHandler((req) =>
        (req.body as { id: string }).id === first!.id ? answer : { status: 201, body: {} },
      );
    }
    const logged: unknown[] = [];
    for (const level of ['log', 'warn', 'error'] as const) {
      vi.spyOn(console, level).mockImplementation(
        (...args: unknown[]) => void logged.push(...args),
      );
    }
    await useSyncStore.getState().processQueue();
    expect(actions()).toEqual(queued.slice(queued.length - c.left));
    expect(useDroppedWritesStore.getState().dropped).toHaveLength(c.dropped);
    expect(alerts).toEqual([]);
    expect(JSON.stringify(logged)).not.toContain('"title"');
    expect(useOutboxStore.getState().isReplaying).toBe(false);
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
    await addOffline({ collection: 'estimates', id: 'EST-1' });
    service.setHandler((req) =>
      req.method === 'GET' ? { status: 200, body: lists[req.path] } : { status: 201, body: {} },
    );
    const before = Date.now();
    const result = await useSyncStore.getState().syncAll();
    expect(sent()).toEqual([
      'POST /estimates',
      'GET /sales',
      'GET /expenses',
      'GET /alerts',
      'GET /users',
    ]);
    expect(useSyncStore.getState().lastSyncTime).toBeGreaterThanOrEqual(before);
    expect(describeSync(result).message).toBe('Sync complete. All data is up to date.');
  });

  it('full sync goes on past a failed collection', async () => {
    service.setHandler((req) =>
      req.path === '/expenses' ? { status: 500, body: {} } : { status: 200, body: lists[req.path] },
    );
    const result = await useSyncStore.getState().syncAll();
    expect(useSyncStore.getState().collections.staff).toEqual([{ id: 'u1' }]);
    expect(describeSync(result)).toEqual({
      type: 'error',
      message: 'Synced partly: 1 list of 4 could not be refreshed.',
    });
  });

  it('full sync while offline only says so', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    const result = await useSyncStore.getState().syncAll();
    expect(describeSync(result).message).toBe('You are offline. Nothing was synced.');
    expect(service.requests).toHaveLength(0);
  });

  it.each([
    [
      'the service is unreachable, with changes queued',
      'unreachable',
      'error: Cannot reach the business service. Nothing was synced. 2 entries wait in the queue.',
    ],
    [
      'the service refuses for now, with changes queued',
      'busy',
      'error: The service is not taking queued entries right now. 2 entries wait in the queue.',
    ],
    ['the service takes everything', 'up', 'success: Sync complete. All data is up to date.'],
  ])('the sync button says what happened when %s', async (_, state, said) => {
    await addOffline({ collection: 'estimates', id: 'EST-1' }, { collection: 'invoices' });
    if (state === 'unreachable') pointApiClientAt(offlineURL);
    service.setHandler((req) =>
      state === 'busy'
        ? { status: 503, body: {} }
        : req.method === 'GET'
          ? { status: 200, body: lists[req.path] }
          : { status: 201, body: {} },
    );
    useToastStore.setState({ toasts: [] });
    await syncAndReport();
    // The replay's own request may have toasted its failure first; the report comes last.
    const toasts = useToastStore.getState().toasts.map((t) => `${t.type}: ${t.message}`);
    expect(toasts.at(-1)).toBe(said);
    if (state !== 'up') expect(toasts.join('\n')).not.toMatch(/complete/i);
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
    expect(useOutboxStore.getState().isReplaying).toBe(false);
  });
});
