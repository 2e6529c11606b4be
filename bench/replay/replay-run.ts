// The replay benchmark's driver: fills the persisted offline sales queue with
// queued sales and runs the interface's own replay pass against a real
// service, then posts the same number of sales directly for reference and
// counts what the service stored. Started by run.sh, which provides the
// service; `describe`/`it` are vitest globals (this folder has no
// node_modules of its own to import them from).
// The interface's IndexedDB outbox, in memory: the figures are the replay's and the
// queue's own work, not WebKit's disk (bench/replay/storage-capacity.mjs measures that).
import "../../ui/node_modules/fake-indexeddb/auto/index.mjs";
import { apiClient } from "../../ui/src/core/api/api-client";
import { useAuthStore } from "../../ui/src/core/session/auth-store";
import type { User } from "../../ui/src/core/session/user";
import {
  enqueue,
  entriesOf,
  loadOutbox,
  removeEntry,
  replayOutbox,
  resetOutbox,
} from "../../ui/src/offline/outbox/outbox";
import {
  SALE_KIND,
  submitSale,
  type SalePayload,
} from "../../ui/src/offline/queues/offline-sales-queue";
import { newIdempotencyKey } from "../../ui/src/offline/queues/ids";
import "../../ui/src/shell/register-features";

const SALES = Number(process.env.REPLAY_SALES ?? 5000);
const PRESSES = Number(process.env.REPLAY_PRESSES ?? 200);
const EMAIL = process.env.REPLAY_EMAIL ?? "";
const PASSWORD = process.env.REPLAY_PASSWORD ?? "";

// jsdom's XMLHttpRequest would hold every request to a cross-origin
// preflight that the desktop's web view caches; Node's fetch sends the same
// requests through the same client (interceptors, token, headers) without it.
apiClient.defaults.adapter = "fetch";

function data<T>(body: unknown): T {
  return ((body as { data?: T }).data ?? body) as T;
}

function salePayload(
  itemIds: readonly string[],
  branchId: string,
  marker: string,
): SalePayload {
  return {
    items: itemIds.map((itemId) => ({
      itemId,
      quantity: 1,
      packageType: "piece",
      sellingPrice: 100,
      discount: 0,
    })),
    paymentMethod: "cash",
    isSplitPayment: false,
    branchId,
    customerName: marker,
    customerPhone: "",
    customerEmail: "",
    globalDiscount: 0,
    customerType: "NORMAL",
    saveAsCustomer: false,
  };
}

/** The 95th percentile of `ms`. */
function p95(ms: number[]): number {
  const sorted = [...ms].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.95) - 1)]!;
}

/**
 * The queue's share of pressing "CHECKOUT & PRINT" without a connection:
 * the failed attempt, then keeping the sale on disk, until the provisional
 * sale is back. Taken `PRESSES` times; the sales are taken out again after.
 */
async function queuedCheckoutTimes(payload: SalePayload): Promise<number[]> {
  const base = apiClient.defaults.baseURL;
  // A closed loopback port: refused at once, as with the network down.
  apiClient.defaults.baseURL = "http://127.0.0.1:9/api/v1";
  const times: number[] = [];
  try {
    for (let i = 0; i < PRESSES; i++) {
      const t0 = performance.now();
      const result = await submitSale(payload);
      times.push(performance.now() - t0);
      if (!result.pending) throw new Error("the sale was not queued");
    }
  } finally {
    apiClient.defaults.baseURL = base;
  }
  return times;
}

async function signIn(): Promise<{ user: User; branchId: string }> {
  const login = await apiClient.post("/auth/login", {
    email: EMAIL,
    password: PASSWORD,
  });
  const result = data<{
    accessToken: string;
    refreshToken: string;
    user: User;
  }>(login.data);
  useAuthStore.setState({
    user: result.user,
    accessToken: result.accessToken,
    refreshToken: result.refreshToken,
    isAuthenticated: true,
  });
  const branches = data<Array<{ _id: string }>>(
    (await apiClient.get("/branches")).data,
  );
  return { user: result.user, branchId: branches[0]!._id };
}

/** Every sale's customer name, read back page by page. */
async function storedMarkers(): Promise<string[]> {
  const names: string[] = [];
  for (let page = 1; ; page++) {
    const body = (
      await apiClient.get("/sales", { params: { page, limit: 100 } })
    ).data as {
      data: Array<{ customerName?: string }>;
      meta: { lastPage: number };
    };
    for (const sale of body.data) names.push(sale.customerName ?? "");
    if (page >= body.meta.lastPage) return names;
  }
}

function rate(count: number, ms: number): string {
  return `${((count * 1000) / ms).toFixed(1)} sales/s`;
}

describe("replay of queued sales", () => {
  it("prints the figures", async () => {
    const { branchId } = await signIn();
    const itemIds: string[] = [];
    for (const name of ["Replay bench rice", "Replay bench oil", "Replay bench salt"]) {
      const item = data<{ _id: string }>(
        (
          await apiClient.post("/inventory", {
            name,
            branchId,
            totalQuantity: SALES * 4 + PRESSES * 4 + 100,
            sellingPricePerPiece: 100,
          })
        ).data,
      );
      itemIds.push(item._id);
    }

    // Warm-up, so that neither measured phase pays for a cold client or database.
    for (let i = 0; i < 50; i++) {
      await apiClient.post(
        "/sales",
        salePayload(itemIds, branchId, `warm-up-${i}`),
        { headers: { "Idempotency-Key": newIdempotencyKey() } },
      );
    }

    // Checkout with nothing queued, then with the whole day queued.
    await resetOutbox();
    await loadOutbox();
    const emptyTimes = await queuedCheckoutTimes(
      salePayload(itemIds, branchId, "press-empty"),
    );
    await resetOutbox();
    for (let i = 0; i < SALES; i++) {
      await enqueue({
        id: `PENDING-${1765800000000 + i}`,
        kind: SALE_KIND,
        operation: "create",
        method: "POST",
        path: "/sales",
        body: salePayload(itemIds, branchId, `queued-${i}`),
        idempotencyKey: newIdempotencyKey(),
        display: {},
        createdAt: new Date().toISOString(),
      });
    }
    const fullTimes = await queuedCheckoutTimes(
      salePayload(itemIds, branchId, "press-full"),
    );
    // Only the day's sales are replayed and counted.
    const pressed = entriesOf().filter((e) =>
      (e.body as SalePayload).customerName?.startsWith("press-"),
    );
    for (const e of pressed) await removeEntry(e.id);
    // The queue as a restart finds it: read back from the stored records.
    await resetOutbox(undefined, { keepStored: true });
    await loadOutbox();
    if (entriesOf().length !== SALES) {
      throw new Error(`the outbox holds ${entriesOf().length} entries, not ${SALES}`);
    }

    const replayStart = performance.now();
    const outcome = await replayOutbox();
    const replayMs = performance.now() - replayStart;
    const left = entriesOf().length;

    // Reference: the same sales posted one after another by the same client,
    // each with its own key, as the checkout does when online.
    const directStart = performance.now();
    for (let i = 0; i < SALES; i++) {
      await apiClient.post(
        "/sales",
        salePayload(itemIds, branchId, `direct-${i}`),
        { headers: { "Idempotency-Key": newIdempotencyKey() } },
      );
    }
    const directMs = performance.now() - directStart;

    const markers = await storedMarkers();
    const counts = new Map<string, number>();
    for (const m of markers) counts.set(m, (counts.get(m) ?? 0) + 1);
    let duplicates = 0;
    let missing = 0;
    for (let i = 0; i < SALES; i++) {
      const n = counts.get(`queued-${i}`) ?? 0;
      if (n === 0) missing += 1;
      if (n > 1) duplicates += n - 1;
    }

    const emptyP95 = p95(emptyTimes);
    const fullP95 = p95(fullTimes);
    const lines = [
      `queued sales (3 lines each):  ${SALES} (pass: ${outcome}; left in the queue: ${left})`,
      `replay pass:                  ${(replayMs / 1000).toFixed(2)} s  (${rate(SALES, replayMs)})  goal <= 30 s`,
      `direct POST /sales (online):  ${(directMs / 1000).toFixed(2)} s  (${rate(SALES, directMs)})`,
      `replay / direct time:         ${(replayMs / directMs).toFixed(2)}`,
      `duplicates after the replay:  ${duplicates}  (missing: ${missing}; sales stored: ${markers.length})`,
      `offline checkout p95, empty queue:      ${emptyP95.toFixed(2)} ms  (${PRESSES} presses)`,
      `offline checkout p95, ${SALES} queued: ${fullP95.toFixed(2)} ms`,
      `full / empty p95:             ${(fullP95 / emptyP95).toFixed(2)}  goal <= 1.2`,
    ];
    process.stdout.write(`\n${lines.join("\n")}\n`);
    if (duplicates > 0 || missing > 0 || left > 0) {
      throw new Error("the replay lost or doubled sales");
    }
  });
});
