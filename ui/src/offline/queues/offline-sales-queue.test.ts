import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import {
  pointApiClientAt,
  signIn,
  signOut,
  startStubService,
  unreachableBaseURL,
  type StubHandler,
  type StubService,
} from '../test-support/stub-service';
import { readCache, writeCache } from '../cache/local-cache';
import { enqueue, replayOutbox, resetOutbox, useOutboxStore } from '../outbox/outbox';
import { indexedDbStorage, type OutboxStorage } from '../outbox/outbox-storage';
import { registerSyncStamp } from '../sync/sync-stamp';
import { useDroppedWritesStore } from './dropped-writes';
import {
  onQueuedSalesSynced,
  provisionalSale,
  queuedSales,
  SALE_KIND,
  submitSale,
  type QueuedSale,
  type SalePayload,
  type SubmitSaleResult,
} from './offline-sales-queue';

let service: StubService;
let offlineURL: string;
const stamp = vi.fn();

beforeAll(async () => {
  service = await startStubService(() => ({ status: 201, body: {} }));
  offlineURL = await unreachableBaseURL();
  registerSyncStamp(stamp);
});
afterAll(() => service.close());

const disk = indexedDbStorage();

beforeEach(async () => {
  localStorage.clear();
  await resetOutbox(disk);
  useDroppedWritesStore.setState({ dropped: [] });
  useToastStore.setState({ toasts: [] });
  service.requests.length = 0;
  service.setHandler(() => ({ status: 201, body: {} }));
  pointApiClientAt(service.baseURL);
  stamp.mockClear();
  signIn();
});

/** The queued sales in memory, oldest first. */
const pending = () => queuedSales(useOutboxStore.getState().entries);
/** The queued sales a restart would find on disk. */
const onDisk = async () => queuedSales(await indexedDbStorage().load());
const processSalesQueue = () => replayOutbox();

function toasts() {
  return useToastStore.getState().toasts.map((t) => `${t.type}: ${t.message}`);
}

function sale(n: number): SalePayload {
  return {
    customerName: `Customer ${n}`,
    items: [{ itemId: 'i1', quantity: n, sellingPrice: 100 }],
  };
}

/** Queues `count` sales by ringing them up while the service is unreachable. */
async function queueSales(count: number): Promise<QueuedSale[]> {
  pointApiClientAt(offlineURL);
  for (let n = 1; n <= count; n++) await submitSale(sale(n));
  pointApiClientAt(service.baseURL);
  useToastStore.setState({ toasts: [] });
  return pending();
}

describe('provisional sale', () => {
  it('totals price × quantity less line discounts, leaving the order discount out', () => {
    const entry: QueuedSale = {
      tempId: 'PENDING-1714555812345',
      createdAt: '2024-05-01T09:30:12.345Z',
      idempotencyKey: 'k',
      payload: {
        globalDiscount: 50,
        paymentMethod: 'CASH',
        items: [
          { itemId: 'a', quantity: 2, sellingPrice: 500, discount: 100 },
          { itemId: 'b', quantity: 1, sellingPrice: 300 },
        ],
      },
    };
    const p = provisionalSale(entry);
    expect(p.totalAmount).toBe(1200);
    expect(p).toMatchObject({
      _id: entry.tempId,
      invoiceNo: entry.tempId,
      createdAt: entry.createdAt,
      paymentMethod: 'CASH',
      globalDiscount: 50,
    });
  });

  it('uses the display items when given, and totals quarter quantities to the kobo', () => {
    const entry: QueuedSale = {
      tempId: 'PENDING-1',
      createdAt: '2024-05-01T00:00:00.000Z',
      idempotencyKey: 'k',
      payload: { items: [{ itemId: 'a', quantity: 0.25, sellingPrice: 333.33 }] },
    };
    const display = [{ itemId: 'a', name: 'Rice', quantity: 0.25, sellingPrice: 333.33 }];
    const p = provisionalSale(entry, display);
    expect(p.items).toEqual(display);
    expect(p.totalAmount).toBe(83.33);
  });
});

describe('submitSale', () => {
  it('sends the sale at once with an idempotency key and returns the stored record', async () => {
    service.setHandler(() => ({ status: 201, body: { data: { _id: 's1', invoiceNo: 'INV-1' } } }));
    const result = await submitSale(sale(1));
    expect(result).toEqual({ pending: false, sale: { _id: 's1', invoiceNo: 'INV-1' } });
    expect(service.requests).toHaveLength(1);
    expect(service.requests[0]!.headers['idempotency-key']).toMatch(/^[0-9a-f-]{36}$/);
    expect(pending()).toEqual([]);
  });

  it('queues the sale without a connection and answers with a provisional sale', async () => {
    pointApiClientAt(offlineURL);
    const result = await submitSale(sale(2), [
      { itemId: 'i1', name: 'Rice', quantity: 2, sellingPrice: 100 },
    ]);
    expect(result.pending).toBe(true);
    const [entry] = pending();
    expect(entry!.tempId).toMatch(/^PENDING-\d{13}$/);
    expect(result.sale).toMatchObject({
      _id: entry!.tempId,
      invoiceNo: entry!.tempId,
      totalAmount: 200,
    });
    // Only the queued-sale notice: the sale was kept, so no network-error toast.
    expect(toasts()).toEqual(['info: No connection — sale saved and will sync automatically.']);
    // Written through before the caller hears back: a crash now cannot lose it.
    expect(await onDisk()).toEqual([entry]);
    expect(entry!.idempotencyKey).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('a sale whose answer was lost is queued with the very body the service got', async () => {
    // Same key, same body: the service must see the replay as the sale it stored.
    service.setHandler(() => 'cut');
    await submitSale(sale(3));
    const [entry] = pending();
    const sent = service.requests[0]!.body as SalePayload;
    expect(sent.soldAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(entry!.payload).toEqual(sent);
    expect(entry!.idempotencyKey).toBe(service.requests[0]!.headers['idempotency-key']);
  });

  it('rejects an error answer and queues nothing', async () => {
    service.setHandler(() => ({ status: 400, body: { message: 'Not enough stock' } }));
    await expect(submitSale(sale(1))).rejects.toMatchObject({ response: { status: 400 } });
    expect(pending()).toEqual([]);
    // The service's refusal is still told by the client.
    expect(toasts()).toEqual(['error: Not enough stock']);
  });

  it('gives sales queued within one millisecond distinct ids', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1714555812345);
    try {
      await queueSales(3);
    } finally {
      vi.restoreAllMocks();
    }
    expect(pending().map((s) => s.tempId)).toEqual([
      'PENDING-1714555812345',
      'PENDING-1714555812346',
      'PENDING-1714555812347',
    ]);
  });
});

describe('a full storage', () => {
  beforeEach(() => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => vi.restoreAllMocks());

  /** Fills local storage to its limit with list snapshots, as months of browsing would. */
  function fillWithSnapshots(): number {
    const chunk = 'x'.repeat(256 * 1024);
    let n = 0;
    for (;;) {
      const before = localStorage.length;
      writeCache(`inventory::::${n}:20`, chunk);
      if (localStorage.length === before) break;
      n += 1;
    }
    // Top up with small entries until not even a short one fits.
    for (let i = 0; ; i++) {
      const before = localStorage.length;
      writeCache(`k${i}`, 'x'.repeat(64));
      if (localStorage.length === before) break;
    }
    return n;
  }

  it('keeps a queued sale when local storage is full, and leaves the list snapshots alone', async () => {
    expect(fillWithSnapshots()).toBeGreaterThan(0);
    pointApiClientAt(offlineURL);
    const result = await submitSale(sale(1));
    expect(result.pending).toBe(true);
    expect(await onDisk()).toHaveLength(1);
    expect(readCache('inventory::::0:20')).toBeDefined();
  });

  it('reports the sale as not kept when the disk refuses it', async () => {
    const refusing: OutboxStorage = {
      ...disk,
      put: () => Promise.reject(new DOMException('Quota exceeded', 'QuotaExceededError')),
    };
    await resetOutbox(refusing);
    pointApiClientAt(offlineURL);
    await expect(submitSale(sale(1))).rejects.toThrow(
      'No connection, and no room left on this computer to keep the sale.',
    );
    expect(pending()).toEqual([]);
    expect(toasts()).toEqual([
      'error: No connection, and no room left on this computer to keep the sale.',
    ]);
  });
});

describe('replay pass', () => {
  it('does not store a sale twice when the first answer was lost on the way back', async () => {
    // The service stores the sale, then the connection drops before the answer arrives.
    const stored = new Map<string, unknown>();
    service.setHandler((req) => {
      const key = String(req.headers['idempotency-key']);
      const first = !stored.has(key);
      if (first) stored.set(key, req.body);
      return first ? 'cut' : { status: 201, body: { _id: 'once' } };
    });
    const result = await submitSale(sale(1));
    expect(result.pending).toBe(true);
    await processSalesQueue();
    expect(service.requests).toHaveLength(2);
    expect(service.requests[1]!.headers['idempotency-key']).toBe(
      service.requests[0]!.headers['idempotency-key'],
    );
    expect(stored.size).toBe(1);
    expect(pending()).toEqual([]);
  });

  type Case = {
    name: string;
    answer: StubHandler | 'offline';
    left: number;
    sent: number;
    dropped: number;
    /** Sales the service confirmed storing: what the synced listeners hear. */
    stored: number;
    toasts: string[];
  };
  // Three queued sales; the answer applies to the second one sent.
  const second =
    (answer: { status: number; body?: unknown } | 'cut'): StubHandler =>
    (req) =>
      (req.body as { customerName: string }).customerName === 'Customer 2'
        ? answer
        : { status: 201, body: {} };
  const cases: Case[] = [
    {
      name: 'all accepted',
      answer: () => ({ status: 201, body: {} }),
      left: 0,
      sent: 3,
      dropped: 0,
      stored: 3,
      toasts: ['success: Pending sales synced.'],
    },
    {
      name: 'no connection at all',
      answer: 'offline',
      left: 3,
      sent: 0,
      dropped: 0,
      stored: 0,
      toasts: [],
    },
    {
      name: 'connection cut on the second',
      answer: second('cut'),
      left: 2,
      sent: 2,
      dropped: 0,
      stored: 1,
      toasts: ['success: Pending sales synced.'],
    },
    {
      name: 'session lapsed (401) on the second',
      answer: second({ status: 401, body: { message: 'Unauthorized' } }),
      left: 2,
      sent: 2,
      dropped: 0,
      stored: 1,
      toasts: ['error: Unauthorized', 'success: Pending sales synced.'],
    },
    {
      name: 'server error (500) on the second',
      answer: second({ status: 500, body: { message: 'Database busy' } }),
      left: 2,
      sent: 2,
      dropped: 0,
      stored: 1,
      toasts: ['error: Database busy', 'success: Pending sales synced.'],
    },
    {
      name: 'unavailable (503) on the second',
      answer: second({ status: 503 }),
      left: 2,
      sent: 2,
      dropped: 0,
      stored: 1,
      toasts: ['error: Request failed (503). Please try again.', 'success: Pending sales synced.'],
    },
    {
      name: 'timed out (408) on the second',
      answer: second({ status: 408 }),
      left: 2,
      sent: 2,
      dropped: 0,
      stored: 1,
      toasts: ['error: Request failed (408). Please try again.', 'success: Pending sales synced.'],
    },
    {
      name: 'rate limited (429) on the second',
      answer: second({ status: 429 }),
      left: 2,
      sent: 2,
      dropped: 0,
      stored: 1,
      toasts: ['error: Request failed (429). Please try again.', 'success: Pending sales synced.'],
    },
    {
      name: 'refused (400) on the second',
      answer: second({ status: 400, body: { message: 'Item not found' } }),
      left: 0,
      sent: 3,
      dropped: 1,
      stored: 2,
      toasts: [
        'error: Item not found',
        'error: A queued sale (PENDING-2) failed to sync and was dropped.',
        'success: Pending sales synced.',
      ],
    },
    {
      name: 'refused (422) on the second',
      answer: second({
        status: 422,
        body: { message: ['branchId is required', 'items must not be empty'] },
      }),
      left: 0,
      sent: 3,
      dropped: 1,
      stored: 2,
      toasts: [
        'error: branchId is required, items must not be empty',
        'error: A queued sale (PENDING-2) failed to sync and was dropped.',
        'success: Pending sales synced.',
      ],
    },
  ];

  it.each(cases)('$name', async (c) => {
    // Stable ids make the expected toast texts readable.
    vi.spyOn(Date, 'now').mockReturnValue(1);
    const queued = await queueSales(3);
    vi.restoreAllMocks();
    if (c.answer === 'offline') pointApiClientAt(offlineURL);
    else service.setHandler(c.answer);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const heard: number[] = [];
    const stop = onQueuedSalesSynced((n) => heard.push(n));

    await processSalesQueue();
    stop();
    vi.restoreAllMocks();

    // One word after the pass, and only when the sales lists did change.
    expect(heard).toEqual(c.stored > 0 ? [c.stored] : []);
    expect(useOutboxStore.getState().syncedAt[SALE_KIND] !== undefined).toBe(c.stored > 0);

    const left = pending();
    expect(left).toHaveLength(c.left);
    // What stays is the tail of the queue, unchanged and in order.
    expect(left).toEqual(queued.slice(queued.length - c.left));
    // And that is what a restart finds.
    expect(await onDisk()).toEqual(left);
    expect(service.requests.length).toBe(c.sent);
    expect(useDroppedWritesStore.getState().dropped).toHaveLength(c.dropped);
    expect(toasts().filter((t) => !t.includes('Network error'))).toEqual(c.toasts);
    expect(useOutboxStore.getState().isReplaying).toBe(false);
    expect(stamp).toHaveBeenCalledTimes(1);
  });

  it('keeps a refused sale with the service message for the owner', async () => {
    await queueSales(1);
    const [entry] = pending();
    service.setHandler(() => ({ status: 409, body: { message: 'Duplicate invoice number' } }));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await processSalesQueue();
    vi.restoreAllMocks();
    expect(useDroppedWritesStore.getState().dropped).toEqual([
      expect.objectContaining({
        id: entry!.tempId,
        source: 'sale',
        method: 'POST',
        path: '/sales',
        payload: entry!.payload,
        status: 409,
        message: 'Duplicate invoice number',
        queuedAt: entry!.createdAt,
      }),
    ]);
    // The list survives a restart.
    const stored = JSON.parse(localStorage.getItem('mercavolt-dropped-writes')!);
    expect(stored.state.dropped).toHaveLength(1);
  });

  it('sends every replay with the key the sale was queued with', async () => {
    const queued = await queueSales(2);
    await processSalesQueue();
    expect(service.requests.map((r) => r.headers['idempotency-key'])).toEqual(
      queued.map((s) => s.idempotencyKey),
    );
  });

  it.each([
    ['no user is signed in', () => signOut()],
    [
      'the web view reports offline',
      () => vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false),
    ],
  ])('sends nothing when %s', async (_name, arrange) => {
    await queueSales(1);
    arrange();
    await processSalesQueue();
    vi.restoreAllMocks();
    expect(service.requests).toHaveLength(0);
    expect(pending()).toHaveLength(1);
    expect(stamp).not.toHaveBeenCalled();
  });

  it('writes a sale rung up during a long pass to disk before the checkout hears back', async () => {
    await queueSales(200);
    // The replays are stored; the new sale, rung up as the third replay
    // arrives, loses its connection. One round trip against the nearly two
    // hundred the pass still has to make: the pass is still running.
    let ringUp: (sale: Promise<SubmitSaleResult>) => void = () => undefined;
    const late = new Promise<SubmitSaleResult>((resolve) => {
      ringUp = resolve;
    });
    service.setHandler((req) => {
      if ((req.body as { customerName: string }).customerName === 'Late') return 'cut';
      if (service.requests.length === 3) ringUp(submitSale({ customerName: 'Late', items: [] }));
      return { status: 201, body: {} };
    });
    const pass = processSalesQueue();
    const result = await late;
    expect(useOutboxStore.getState().isReplaying).toBe(true);
    expect(result.pending).toBe(true);
    const kept = await onDisk();
    expect(kept.map((s) => s.payload.customerName)).toContain('Late');
    // Whatever the disk still lists beyond memory was stored by the service
    // already (it is resent under its own key after a restart); nothing in
    // memory is missing from the disk.
    const memory = pending().map((s) => s.tempId);
    expect(kept.map((s) => s.tempId)).toEqual(expect.arrayContaining(memory));
    await pass;
    expect(pending().map((s) => s.payload.customerName)).toEqual(['Late']);
    expect(await onDisk()).toHaveLength(1);
  });

  it('runs one pass at a time and keeps a sale queued during the pass', async () => {
    await queueSales(2);
    const first = processSalesQueue();
    const second = processSalesQueue(); // a pass is running: returns at once
    // A sale rung up while the pass is on the wire.
    const late = await enqueue({
      id: 'PENDING-late',
      kind: SALE_KIND,
      operation: 'create',
      method: 'POST',
      path: '/sales',
      body: sale(9),
      idempotencyKey: 'late',
      display: {},
      createdAt: new Date().toISOString(),
    });
    await Promise.all([first, second]);
    expect(service.requests).toHaveLength(2);
    expect(pending().map((s) => s.tempId)).toEqual([late.id]);
  });
});
