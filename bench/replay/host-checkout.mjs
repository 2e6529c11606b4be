// The offline checkout in the real window (build/mercavolt under WebKitWebDriver),
// with an empty queue and with a day of 5,000 queued sales: from the press of
// "CHECKOUT & PRINT" to the receipt painted, timed inside the page as
// bench/checkout does, p50/p95 of each and the ratio of the p95s.
//
// A fresh service on a free port gets a business and one item; two windows
// (own data folders and keychains) reach it through a proxy that then
// refuses connections, so every press queues its sale. One window is given
// the day's sales, written into the outbox's database before a reload, as a
// restart in the middle of the day would find them; the other starts empty.
// The presses go to the two windows by turns.
// Run inside a desktop session (run.sh does); prints figures, passes nothing.
//
//   node host-checkout.mjs [--queued N] [--presses N]
import {
  activateAccount,
  callService,
  registerBusiness,
  signInByApi,
} from '../../tests/e2e/lib/accounts.js';
import { launchSignedOut } from '../../tests/e2e/lib/app.js';
import { freePort, removeDir, startService, tempDir, waitFor } from '../../tests/e2e/lib/index.js';
import { plantQueuedSales } from '../../tests/e2e/lib/outbox.js';
import { Pos } from '../../tests/e2e/lib/pos.js';
import { FaultyProxy } from '../../tests/e2e/lib/proxy.js';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const QUEUED = option('--queued', 5000);
const PRESSES = option('--presses', 60);
const WARMUP = 5;

const OWNER = { email: 'owner@replay-bench.ng', password: 'Bench#Replay1' };
const ITEM = { name: 'Zobo Bench Special', price: 1250 };

/** One press of "CHECKOUT & PRINT" on a cart of one piece, timed in the page (ms). */
async function timedPress(app, pos) {
  await pos.add(ITEM.name, 'Piece');
  await waitFor(
    () => app.session.execute(`return !!document.querySelector('.pos-cart [data-line]')`),
    { what: 'the line in the cart' },
  );
  const result = await app.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const button = [...document.querySelectorAll('button')].find(
       (b) => b.textContent?.trim() === 'CHECKOUT & PRINT');
     if (!button) return done({ error: 'no CHECKOUT & PRINT button' });
     const shown = () => document.querySelector('#printable-receipt');
     const t0 = performance.now();
     const observer = new MutationObserver(() => {
       if (!shown()) return;
       observer.disconnect();
       // The frame that holds the receipt is produced once this frame's
       // callbacks are done; a task queued from inside requestAnimationFrame
       // runs after it.
       requestAnimationFrame(() => setTimeout(() => done({ ms: performance.now() - t0 }), 0));
     });
     observer.observe(document.body, { childList: true, subtree: true });
     button.click();
     setTimeout(() => done({ error: 'no receipt within 10 s' }), 10000);`,
  );
  if (result.error) throw new Error(result.error);
  const receipt = await pos.receipt();
  if (!receipt?.pending) throw new Error('the sale was not queued');
  await pos.closeReceipt();
  return result.ms;
}

/**
 * Presses in the two windows by turns, so that whatever else the machine is
 * doing meanwhile weighs on both alike; the first WARMUP of each are not kept.
 */
async function pressesByTurns(tills) {
  const times = tills.map(() => []);
  for (let i = 0; i < WARMUP + PRESSES; i++) {
    for (const [n, { app, pos }] of tills.entries()) {
      const ms = await timedPress(app, pos);
      if (i >= WARMUP) times[n].push(ms);
    }
  }
  return times;
}

function percentiles(values) {
  const s = [...values].sort((a, b) => a - b);
  const at = (p) => s[Math.min(s.length - 1, Math.ceil((s.length * p) / 100) - 1)];
  return { p50: at(50), p95: at(95) };
}

async function main() {
  const serviceDir = tempDir('mercavolt-replay-bench-');
  const service = await startService({ dataDir: serviceDir });
  const proxy = new FaultyProxy({ listenPort: await freePort(), targetPort: service.port });
  const tills = [];
  try {
    await proxy.listen();
    await registerBusiness(service, {
      businessName: 'Replay Bench Stores',
      businessEmail: 'shop@replay-bench.ng',
      ownerName: 'Bench Owner',
      ownerEmail: OWNER.email,
    });
    await activateAccount(service, OWNER.email, OWNER.password);
    const { accessToken: token } = await signInByApi(service, OWNER.email, OWNER.password);
    const branchId = (await callService(service, 'GET', '/branches', { token })).body.data[0]._id;
    const made = await callService(service, 'POST', '/inventory', {
      token,
      body: {
        name: ITEM.name,
        branchId,
        quantityInPiece: 100000,
        totalQuantity: 100000,
        sellingPricePerPiece: ITEM.price,
      },
    });
    if (made.status !== 201) throw new Error(`item: ${made.status} ${JSON.stringify(made.body)}`);
    const itemId = made.body.data._id;

    // Two windows, each with its own data folder and keychain: one keeps an
    // (almost) empty queue, the other is given the day's queue.
    for (let n = 0; n < 2; n++) {
      const app = await launchSignedOut({ apiUrl: proxy.baseUrl, keychain: 'own' });
      tills.push({ app, pos: new Pos(app) });
      await app.signIn(OWNER.email, OWNER.password);
      await app.waitForFrame();
      await tills[n].pos.open();
      await tills[n].pos.waitForProducts([ITEM.name]);
    }
    await proxy.refuseConnections();

    const day = Array.from({ length: QUEUED }, (_, i) => ({
      tempId: `PENDING-${1765800000000 + i}`,
      idempotencyKey: `bench-day-${i}`,
      payload: {
        items: [0, 1, 2].map(() => ({
          itemId,
          quantity: 1,
          packageType: 'piece',
          sellingPrice: ITEM.price,
          discount: 0,
        })),
        paymentMethod: 'cash',
        isSplitPayment: false,
        branchId,
        customerName: `Day Buyer ${i}`,
        customerPhone: '',
        customerEmail: '',
        globalDiscount: 0,
        customerType: 'NORMAL',
        saveAsCustomer: false,
        soldAt: new Date().toISOString(),
      },
    }));
    const full = tills[1];
    const planted = await plantQueuedSales(full.app, day, 1000000);
    if (planted !== QUEUED) throw new Error(`planting the queue: ${planted}`);
    await full.app.session.command('POST', '/refresh', {});
    await full.app.waitForFrame();
    if ((await full.app.activeTab()) !== 'POS') await full.pos.open();
    // From the items the checkout saw before the reload: the service is away.
    await full.pos.waitForProducts([ITEM.name]);
    await full.app.waitForText(`Pending Sync: ${QUEUED} Sales`, { timeout: 60000 });
    for (const { app } of tills) await app.waitForText('Server Unreachable', { timeout: 60000 });

    console.log(
      `Mercavolt offline checkout in the window: ${PRESSES} presses per window by turns (after ${WARMUP})`,
    );
    const [e, f] = (await pressesByTurns(tills)).map(percentiles);
    const row = (what, x) =>
      console.log(
        `  ${what.padEnd(40)} p50 ${x.p50.toFixed(2).padStart(7)} ms  p95 ${x.p95.toFixed(2).padStart(7)} ms`,
      );
    row(`queue from empty`, e);
    row(`queue from ${QUEUED} sales`, f);
    console.log(
      `  ratio of the p95s, ${QUEUED} queued / empty: ${(f.p95 / e.p95).toFixed(2)}  (goal <= 1.2)`,
    );
  } finally {
    for (const { app } of tills) await app.host.close();
    await proxy.close();
    await service.stop();
    removeDir(serviceDir);
  }
}

main().then(
  () => process.exit(0),
  (err) => {
    console.error(err);
    process.exit(1);
  },
);
