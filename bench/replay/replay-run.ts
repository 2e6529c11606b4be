// The replay benchmark's driver: fills the persisted offline sales queue with
// queued sales and runs the interface's own replay pass against a real
// service, then posts the same number of sales directly for reference and
// counts what the service stored. Started by run.sh, which provides the
// service; `describe`/`it` are vitest globals (this folder has no
// node_modules of its own to import them from).
import { apiClient } from "../../ui/src/core/api/api-client";
import { useAuthStore } from "../../ui/src/core/session/auth-store";
import type { User } from "../../ui/src/core/session/user";
import {
  OFFLINE_SALES_KEY,
  useOfflineSalesStore,
  type QueuedSale,
  type SalePayload,
} from "../../ui/src/offline/queues/offline-sales-queue";
import { newIdempotencyKey } from "../../ui/src/offline/queues/ids";

const SALES = Number(process.env.REPLAY_SALES ?? 1000);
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
  itemId: string,
  branchId: string,
  marker: string,
): SalePayload {
  return {
    items: [
      {
        itemId,
        quantity: 1,
        packageType: "piece",
        sellingPrice: 100,
        discount: 0,
      },
    ],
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
    const item = data<{ _id: string }>(
      (
        await apiClient.post("/inventory", {
          name: "Replay bench rice",
          branchId,
          totalQuantity: SALES * 4 + 100,
          sellingPricePerPiece: 100,
        })
      ).data,
    );

    // Warm-up, so that neither measured phase pays for a cold client or database.
    for (let i = 0; i < 50; i++) {
      await apiClient.post(
        "/sales",
        salePayload(item._id, branchId, `warm-up-${i}`),
        {
          headers: { "Idempotency-Key": newIdempotencyKey() },
        },
      );
    }

    // The queue as a restart would find it: written to local storage, then
    // read back by the store.
    const queued: QueuedSale[] = Array.from({ length: SALES }, (_, i) => ({
      tempId: `PENDING-${Date.now() + i}`,
      payload: salePayload(item._id, branchId, `queued-${i}`),
      createdAt: new Date().toISOString(),
      idempotencyKey: newIdempotencyKey(),
    }));
    localStorage.setItem(
      OFFLINE_SALES_KEY,
      JSON.stringify({ state: { pendingSales: queued }, version: 0 }),
    );
    await useOfflineSalesStore.persist.rehydrate();
    if (useOfflineSalesStore.getState().pendingSales.length !== SALES) {
      throw new Error("the queue did not load from local storage");
    }

    const replayStart = performance.now();
    await useOfflineSalesStore.getState().processQueue();
    const replayMs = performance.now() - replayStart;
    const left = useOfflineSalesStore.getState().pendingSales.length;

    // Reference: the same sales posted one after another by the same client,
    // each with its own key, as the checkout does when online.
    const directStart = performance.now();
    for (let i = 0; i < SALES; i++) {
      await apiClient.post(
        "/sales",
        salePayload(item._id, branchId, `direct-${i}`),
        {
          headers: { "Idempotency-Key": newIdempotencyKey() },
        },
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

    const lines = [
      `queued sales replayed:        ${SALES} (left in the queue: ${left})`,
      `replay pass:                  ${(replayMs / 1000).toFixed(2)} s  (${rate(SALES, replayMs)})  goal <= 10 s`,
      `direct POST /sales (online):  ${(directMs / 1000).toFixed(2)} s  (${rate(SALES, directMs)})`,
      `replay / direct time:         ${(replayMs / directMs).toFixed(2)}`,
      `duplicates after the replay:  ${duplicates}  (missing: ${missing}; sales stored: ${markers.length})`,
    ];
    process.stdout.write(`\n${lines.join("\n")}\n`);
    if (duplicates > 0 || missing > 0 || left > 0) {
      throw new Error("the replay lost or doubled sales");
    }
  });
});
