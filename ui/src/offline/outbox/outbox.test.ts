import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import { useDroppedWritesStore } from '../queues/dropped-writes';
import { queuedSales } from '../queues/offline-sales-queue';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type StubService,
} from '../test-support/stub-service';
import { SYNC_STORE_KEY, useSyncStore } from '../sync/sync-store';
import { loadOutbox, replayOutbox, resetOutbox, retryDropped, useOutboxStore } from './outbox';
import { indexedDbStorage } from './outbox-storage';

let service: StubService;
beforeAll(async () => {
  service = await startStubService(() => ({ status: 201, body: {} }));
});
afterAll(() => service.close());

beforeEach(async () => {
  localStorage.clear();
  await resetOutbox(indexedDbStorage());
  useDroppedWritesStore.setState({ dropped: [] });
  useToastStore.setState({ toasts: [] });
  service.requests.length = 0;
  service.setHandler(() => ({ status: 201, body: {} }));
  pointApiClientAt(service.baseURL);
  signIn();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

const sent = () =>
  service.requests.map((r) => [r.method, r.path, r.headers['idempotency-key'] as string]);

/** What a till upgraded with writes pending holds in local storage. */
function oldQueues() {
  localStorage.setItem(
    'mercavolt-offline-sales',
    JSON.stringify({
      state: {
        pendingSales: [
          {
            tempId: 'PENDING-1',
            payload: { customerName: 'Ada', items: [] },
            createdAt: '2024-05-01T08:00:00.000Z',
            idempotencyKey: 'sale-key-1',
          },
          // The oldest versions queued without a key.
          { tempId: 'PENDING-2', payload: { customerName: 'Bayo' }, createdAt: 'x' },
        ],
      },
      version: 0,
    }),
  );
  localStorage.setItem(
    'mercavolt-mutation-queue',
    JSON.stringify({
      state: {
        mutations: [
          {
            localId: 'offline-mutation-1-abcdef',
            feature: 'inventory',
            operation: 'delete',
            method: 'DELETE',
            path: '/inventory/i9',
            entityId: 'i9',
            displaySnapshot: { _id: 'i9' },
            createdAt: '2024-05-01T08:01:00.000Z',
            idempotencyKey: 'change-key-1',
          },
        ],
      },
      version: 0,
    }),
  );
  localStorage.setItem(
    SYNC_STORE_KEY,
    JSON.stringify({
      state: {
        collections: { invoices: [{ id: 'INV-1' }] },
        actionQueue: [
          { type: 'ADD', collection: 'invoices', payload: { id: 'INV-1' }, id: 'doc-key-1' },
        ],
        lastSyncTime: null,
      },
      version: 0,
    }),
  );
}

describe('an upgraded till', () => {
  it('moves the old queues into the outbox once, and sends each write under its old key', async () => {
    oldQueues();
    await useSyncStore.persist.rehydrate();
    await loadOutbox();
    expect(useOutboxStore.getState().entries.map((e) => [e.kind, e.id])).toEqual([
      ['sale', 'PENDING-1'],
      ['sale', 'PENDING-2'],
      ['inventory', 'offline-mutation-1-abcdef'],
      ['document:invoices', 'doc-key-1'],
    ]);
    expect(localStorage.getItem('mercavolt-offline-sales')).toBeNull();
    expect(localStorage.getItem('mercavolt-mutation-queue')).toBeNull();
    // The documents stay; their old queue is gone from the stored state.
    useSyncStore.getState().setCollection('estimates', []);
    const stored = JSON.parse(localStorage.getItem(SYNC_STORE_KEY)!).state;
    expect(stored.collections.invoices).toEqual([{ id: 'INV-1' }]);
    expect(stored.actionQueue).toBeUndefined();

    // A restart finds them on disk, not twice.
    await resetOutbox(undefined, { keepStored: true });
    await loadOutbox();
    expect(useOutboxStore.getState().entries).toHaveLength(4);

    await replayOutbox();
    expect(sent()).toEqual([
      ['POST', '/sales', 'sale-key-1'],
      ['POST', '/sales', 'PENDING-2'],
      ['DELETE', '/inventory/i9', 'change-key-1'],
      ['POST', '/invoices', 'doc-key-1'],
    ]);
    expect(await indexedDbStorage().load()).toEqual([]);
  });

  it('does not double entries when the program stopped between moving and forgetting them', async () => {
    oldQueues();
    const copy = localStorage.getItem('mercavolt-offline-sales')!;
    await loadOutbox();
    // As if the old key had not been removed before the program died.
    localStorage.setItem('mercavolt-offline-sales', copy);
    await resetOutbox(undefined, { keepStored: true });
    await loadOutbox();
    expect(queuedSales(useOutboxStore.getState().entries).map((s) => s.tempId)).toEqual([
      'PENDING-1',
      'PENDING-2',
    ]);
  });
});

describe('a session held to changing its temporary password', () => {
  it('sends nothing until the password is changed, then everything', async () => {
    oldQueues();
    await useSyncStore.persist.rehydrate();
    await loadOutbox();
    useAuthStore.setState({
      user: { _id: 'u1', role: 'SHOP_ATTENDANT', requirePasswordChange: true },
    });
    // The service refuses such a session everything but the change; sending
    // now would drop the day's writes for good.
    expect(await replayOutbox()).toBe('skipped');
    expect(sent()).toEqual([]);
    useAuthStore.setState({
      user: { _id: 'u1', role: 'SHOP_ATTENDANT', requirePasswordChange: false },
    });
    await replayOutbox();
    expect(sent()).toHaveLength(4);
    expect(useDroppedWritesStore.getState().dropped).toEqual([]);
  });
});

describe('a long queue', () => {
  it('after a stop part-way, a restart resends only what may not have been forgotten, under the same keys', async () => {
    oldQueues();
    localStorage.removeItem(SYNC_STORE_KEY);
    localStorage.removeItem('mercavolt-mutation-queue');
    const many = Array.from({ length: 60 }, (_, i) => ({
      tempId: `PENDING-${100 + i}`,
      payload: { customerName: `C${i}` },
      createdAt: 'x',
      idempotencyKey: `k${i}`,
    }));
    localStorage.setItem(
      'mercavolt-offline-sales',
      JSON.stringify({ state: { pendingSales: many }, version: 0 }),
    );
    await loadOutbox();
    // The service stops answering after the 40th sale.
    service.setHandler(() => (service.requests.length > 40 ? 'cut' : { status: 201, body: {} }));
    expect(await replayOutbox()).toBe('unreachable');
    expect(useOutboxStore.getState().entries).toHaveLength(20);
    // Everything the service stored has left the disk too: no sale is sent again.
    const kept = await indexedDbStorage().load();
    expect(kept.map((e) => e.id)).toEqual(many.slice(40).map((s) => s.tempId));
  });
});

describe('try again', () => {
  it('puts a refused write back under its original key and takes it off the dropped list', async () => {
    oldQueues();
    localStorage.removeItem(SYNC_STORE_KEY);
    localStorage.removeItem('mercavolt-mutation-queue');
    await loadOutbox();
    service.setHandler((req) =>
      (req.body as { customerName?: string }).customerName === 'Ada'
        ? { status: 422, body: { message: 'Price changed' } }
        : { status: 201, body: {} },
    );
    await replayOutbox();
    expect(useDroppedWritesStore.getState().dropped.map((d) => [d.id, d.message])).toEqual([
      ['PENDING-1', 'Price changed'],
    ]);
    expect(useOutboxStore.getState().entries).toEqual([]);

    service.setHandler(() => ({ status: 201, body: {} }));
    service.requests.length = 0;
    await retryDropped('PENDING-1');
    expect(useDroppedWritesStore.getState().dropped).toEqual([]);
    expect(await indexedDbStorage().load()).toHaveLength(1);
    await replayOutbox();
    expect(sent()).toEqual([['POST', '/sales', 'sale-key-1']]);
    expect(useOutboxStore.getState().entries).toEqual([]);
  });
});
