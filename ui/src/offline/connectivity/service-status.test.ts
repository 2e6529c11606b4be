import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import { resetOutbox, useOutboxStore } from '../outbox/outbox';
import { indexedDbStorage } from '../outbox/outbox-storage';
import { submitSale } from '../queues/offline-sales-queue';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  unreachableBaseURL,
  type StubService,
} from '../test-support/stub-service';
import {
  connectionState,
  probeDelay,
  startServiceMonitor,
  UNREACHABLE_PROBE_DELAYS_MS,
  useServiceStatusStore,
  type ConnectionState,
  type ProbeResult,
} from './service-status';

describe('connection state', () => {
  it.each<[boolean, ProbeResult, ConnectionState]>([
    [false, 'unknown', 'offline'],
    [false, 'answered', 'offline'],
    [false, 'unanswered', 'offline'],
    [true, 'unknown', 'connected'],
    [true, 'answered', 'connected'],
    [true, 'unanswered', 'unreachable'],
  ])('network %s, probe %s → %s', (network, probe, state) => {
    expect(connectionState(network, probe)).toBe(state);
  });
});

describe('probe schedule while the service does not answer', () => {
  it.each([
    [0, 1000],
    [1, 1000],
    [2, 2000],
    [3, 4000],
    [4, 8000],
    [5, 15000],
    [6, 15000],
    [500, 15000],
  ])('after %i unanswered probes, waits %i ms', (failures, ms) => {
    expect(probeDelay(failures)).toBe(ms);
  });

  it('never waits less as failures add up', () => {
    const waits = Array.from({ length: 12 }, (_, i) => probeDelay(i + 1));
    expect(waits).toEqual([...waits].sort((a, b) => a - b));
    expect(Math.max(...waits)).toBe(UNREACHABLE_PROBE_DELAYS_MS.at(-1));
  });
});

describe('following the service', () => {
  let service: StubService;
  let up = true;
  beforeAll(async () => {
    service = await startStubService(() => (up ? { status: 201, body: {} } : 'cut'));
  });
  afterAll(() => service.close());
  beforeEach(async () => {
    await resetOutbox(indexedDbStorage());
    useServiceStatusStore.setState({ probe: 'unknown' });
    useToastStore.setState({ toasts: [] });
    service.requests.length = 0;
    pointApiClientAt(service.baseURL);
    signIn();
  });

  it('sees the service stop, keeps the sale, and replays it by itself once the service answers', async () => {
    const stop = startServiceMonitor({ delays: [5, 10], connectedEvery: 60000 });
    try {
      await vi.waitFor(() => expect(useServiceStatusStore.getState().probe).toBe('answered'));
      // The service's machine goes off; the network stays up.
      up = false;
      const result = await submitSale({ customerName: 'Ada', items: [] });
      expect(result.pending).toBe(true);
      expect(useServiceStatusStore.getState().probe).toBe('unanswered');
      const probesWhileDown = () => service.requests.filter((r) => r.path === '/health').length;
      await vi.waitFor(() => expect(probesWhileDown()).toBeGreaterThan(2));
      expect(useOutboxStore.getState().entries).toHaveLength(1);

      up = true;
      await vi.waitFor(() => expect(useOutboxStore.getState().entries).toHaveLength(0));
      expect(useServiceStatusStore.getState().probe).toBe('answered');
      const sales = service.requests.filter((r) => r.path === '/sales');
      // Once while the service was gone (no answer) and once on its return, under one key.
      expect(sales).toHaveLength(2);
      expect(new Set(sales.map((r) => r.headers['idempotency-key'])).size).toBe(1);
    } finally {
      stop();
      up = true;
    }
  });

  it('tries writes the service answered with "not now" again on a later probe', async () => {
    let busy = true;
    service.setHandler((req) =>
      req.path === '/sales' && busy ? { status: 503 } : { status: 201, body: {} },
    );
    try {
      pointApiClientAt(await unreachableBaseURL());
      await submitSale({ customerName: 'Bola', items: [] });
      pointApiClientAt(service.baseURL);
      const stop = startServiceMonitor({ delays: [5], connectedEvery: 5 });
      try {
        await vi.waitFor(() =>
          expect(service.requests.filter((r) => r.path === '/sales').length).toBeGreaterThan(1),
        );
        expect(useOutboxStore.getState().entries).toHaveLength(1);
        busy = false;
        await vi.waitFor(() => expect(useOutboxStore.getState().entries).toHaveLength(0));
      } finally {
        stop();
      }
    } finally {
      service.setHandler(() => (up ? { status: 201, body: {} } : 'cut'));
    }
  });

  it('does not probe while the network is down, and probes at once when it returns', async () => {
    const onLine = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    const stop = startServiceMonitor({ delays: [5], connectedEvery: 60000 });
    try {
      window.dispatchEvent(new Event('offline'));
      await new Promise((r) => setTimeout(r, 50));
      expect(service.requests).toHaveLength(0);
      onLine.mockReturnValue(true);
      window.dispatchEvent(new Event('online'));
      await vi.waitFor(() => expect(useServiceStatusStore.getState().probe).toBe('answered'));
      expect(service.requests.map((r) => `${r.method} ${r.path}`)).toEqual(['GET /health']);
    } finally {
      stop();
      vi.restoreAllMocks();
    }
  });

  it('counts an unreachable address as unanswered', async () => {
    pointApiClientAt(await unreachableBaseURL());
    const stop = startServiceMonitor({ delays: [60000], connectedEvery: 60000 });
    try {
      await vi.waitFor(() => expect(useServiceStatusStore.getState().probe).toBe('unanswered'));
    } finally {
      stop();
    }
  });
});
