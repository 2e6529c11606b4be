import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '@/core/api/api-client';
import { useToastStore } from '@/core/notify/toast-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  unreachableBaseURL,
  type StubAnswer,
  type StubService,
} from '../test-support/stub-service';
import { useDroppedWritesStore } from './dropped-writes';
import { resetOutbox, useOutboxStore } from '../outbox/outbox';
import { indexedDbStorage } from '../outbox/outbox-storage';
import { mutationQueue, queuedMutations, type MutationDescriptor } from './mutation-queue';

let service: StubService;
let offlineURL: string;

beforeAll(async () => {
  service = await startStubService(() => ({ status: 200, body: {} }));
  offlineURL = await unreachableBaseURL();
});
afterAll(() => service.close());

beforeEach(async () => {
  localStorage.clear();
  await resetOutbox(indexedDbStorage());
  useDroppedWritesStore.setState({ dropped: [] });
  useToastStore.setState({ toasts: [] });
  service.requests.length = 0;
  service.setHandler(() => ({ status: 200, body: {} }));
  pointApiClientAt(service.baseURL);
  signIn();
});

const toasts = () => useToastStore.getState().toasts.map((t) => `${t.type}: ${t.message}`);

// The live call of a screen's service: one request, with the queue's key.
const live =
  (d: MutationDescriptor) =>
  (key: string): Promise<unknown> =>
    apiClient
      .request({
        url: d.path,
        method: d.method,
        data: d.payload,
        headers: { 'Idempotency-Key': key },
      })
      .then((r) => r.data);

const repay: MutationDescriptor = {
  feature: 'debtors',
  operation: 'repay',
  method: 'PATCH',
  path: '/debts/d1/repay',
  payload: { amount: 500 },
  entityId: 'd1',
  displaySnapshot: { _id: 'd1', type: 'RECEIVABLE', paidAmount: 500, status: 'PARTIALLY_PAID' },
};
const createExpense: MutationDescriptor = {
  feature: 'expenses',
  operation: 'create',
  method: 'POST',
  path: '/expenses',
  payload: { title: 'Diesel', amount: 12000 },
  displaySnapshot: { _id: 'offline-expense-1', title: 'Diesel', amount: 12000 },
};
const deleteItem: MutationDescriptor = {
  feature: 'inventory',
  operation: 'delete',
  method: 'DELETE',
  path: '/inventory/i9',
  entityId: 'i9',
  displaySnapshot: { _id: 'i9', name: 'Soap' },
};

async function queue(...descriptors: MutationDescriptor[]) {
  pointApiClientAt(offlineURL);
  for (const d of descriptors) await mutationQueue.run(d, live(d));
  pointApiClientAt(service.baseURL);
  useToastStore.setState({ toasts: [] });
  return mutationQueue.getAll();
}

describe('run', () => {
  it('performs the change at once and hands the live call a fresh idempotency key', async () => {
    service.setHandler(() => ({ status: 200, body: { _id: 'd1', paidAmount: 500 } }));
    const result = await mutationQueue.run(repay, live(repay));
    expect(result).toEqual({ pending: false, data: { _id: 'd1', paidAmount: 500 } });
    expect(service.requests[0]!.headers['idempotency-key']).toMatch(/^[0-9a-f-]{36}$/);
    expect(mutationQueue.count()).toBe(0);
  });

  it('queues the change without a connection and answers with its snapshot', async () => {
    pointApiClientAt(offlineURL);
    const result = await mutationQueue.run(repay, live(repay));
    const [entry] = mutationQueue.getAll();
    expect(result).toEqual({ pending: true, data: repay.displaySnapshot, localId: entry!.localId });
    expect(entry).toMatchObject({ ...repay, createdAt: expect.stringMatching(/Z$/) });
    expect(entry!.localId).toMatch(/^offline-mutation-\d{13}-[0-9a-z]{6}$/);
    expect(toasts()).toContain('info: No connection — change saved and will sync automatically.');
    // On disk before the screen hears back.
    expect(queuedMutations(await indexedDbStorage().load())).toEqual([entry]);
  });

  it('rejects an error answer of the live call and queues nothing', async () => {
    service.setHandler(() => ({ status: 404, body: { message: 'Debt not found' } }));
    await expect(mutationQueue.run(repay, live(repay))).rejects.toMatchObject({
      response: { status: 404 },
    });
    expect(mutationQueue.count()).toBe(0);
  });

  it('keeps no payload or entity id on entries that have none', async () => {
    const [entry] = await queue(deleteItem);
    expect(entry).not.toHaveProperty('payload');
    const [created] = (await queue(createExpense)).slice(1);
    expect(created).not.toHaveProperty('entityId');
  });
});

describe('getAll, count and remove', () => {
  it('filter by feature in queue order and remove one entry', async () => {
    const [a, b, c] = await queue(repay, createExpense, { ...repay, payload: { amount: 1 } });
    expect(mutationQueue.getAll('debtors').map((m) => m.localId)).toEqual([a!.localId, c!.localId]);
    expect(mutationQueue.count()).toBe(3);
    expect(mutationQueue.count('inventory')).toBe(0);
    mutationQueue.remove(a!.localId);
    expect(mutationQueue.getAll().map((m) => m.localId)).toEqual([b!.localId, c!.localId]);
  });
});

describe('replay pass', () => {
  it('replays each change with its method, path, body and the key it was queued with', async () => {
    const queued = await queue(repay, createExpense, deleteItem);
    await mutationQueue.processQueue();
    expect(
      service.requests.map((r) => [r.method, r.path, r.body, r.headers['idempotency-key']]),
    ).toEqual(queued.map((m) => [m.method, m.path, m.payload, m.idempotencyKey]));
    expect(mutationQueue.count()).toBe(0);
    expect(Object.keys(useOutboxStore.getState().syncedAt).sort()).toEqual([
      'debtors',
      'expenses',
      'inventory',
    ]);
    expect(toasts()).toEqual(['success: Pending changes synced.']);
  });

  const cases: {
    name: string;
    answer: StubAnswer;
    left: number;
    dropped: number;
    toasts: string[];
  }[] = [
    { name: 'connection cut', answer: 'cut', left: 2, dropped: 0, toasts: [] },
    {
      name: '401',
      answer: { status: 401 },
      left: 2,
      dropped: 0,
      toasts: ['error: Request failed (401). Please try again.'],
    },
    {
      name: '502',
      answer: { status: 502 },
      left: 2,
      dropped: 0,
      toasts: ['error: Request failed (502). Please try again.'],
    },
    {
      name: '429',
      answer: { status: 429 },
      left: 2,
      dropped: 0,
      toasts: ['error: Request failed (429). Please try again.'],
    },
    {
      name: 'refused (422)',
      answer: { status: 422, body: { message: 'Amount exceeds balance' } },
      left: 0,
      dropped: 1,
      toasts: [
        'error: Amount exceeds balance',
        'error: A queued change (repay debtors) failed to sync and was dropped.',
        'success: Pending changes synced.',
      ],
    },
  ];
  it.each(cases)('first of two changes answered: $name', async (c) => {
    const queued = await queue(repay, createExpense);
    service.setHandler((req) =>
      req.path === '/debts/d1/repay' ? c.answer : { status: 201, body: {} },
    );
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await mutationQueue.processQueue();
    vi.restoreAllMocks();
    expect(mutationQueue.getAll()).toEqual(queued.slice(queued.length - c.left));
    expect(queuedMutations(await indexedDbStorage().load())).toEqual(mutationQueue.getAll());
    expect(useDroppedWritesStore.getState().dropped).toHaveLength(c.dropped);
    expect(toasts().filter((t) => !t.includes('Network error'))).toEqual(c.toasts);
  });

  it('shows no success toast when its only change was refused', async () => {
    await queue(repay);
    service.setHandler(() => ({ status: 400, body: { message: 'Bad amount' } }));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await mutationQueue.processQueue();
    vi.restoreAllMocks();
    expect(toasts()).toEqual([
      'error: Bad amount',
      'error: A queued change (repay debtors) failed to sync and was dropped.',
    ]);
    expect(useDroppedWritesStore.getState().dropped[0]).toMatchObject({
      source: 'change',
      label: 'repay debtors',
      method: 'PATCH',
      path: '/debts/d1/repay',
      payload: { amount: 500 },
      status: 400,
      message: 'Bad amount',
    });
  });

  it('replays on the window online event', async () => {
    const { attachQueueOnlineListeners } = await import('./queue-triggers');
    attachQueueOnlineListeners();
    attachQueueOnlineListeners(); // attached once only
    await queue(repay);
    window.dispatchEvent(new Event('online'));
    await vi.waitFor(() => expect(mutationQueue.count()).toBe(0));
    // The service's health probes aside, the change was sent once.
    expect(service.requests.filter((r) => r.path !== '/health')).toHaveLength(1);
  });
});
