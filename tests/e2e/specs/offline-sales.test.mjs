// No sale lost or counted twice on a bad line. The interface talks to the
// real service through a proxy (the host's service address) that refuses
// connections and cuts answers after the service has acted; every sale rung
// up meanwhile must end up in the service exactly once. And a sale queued just before the
// program is killed is still queued when it starts again.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { App, launchSignedOut } from '../lib/app.js';
import { freePort, launchHost, removeDir, startService, tempDir, waitFor } from '../lib/index.js';
import { Pos } from '../lib/pos.js';
import { queuedSales } from '../lib/outbox.js';
import { FaultyProxy } from '../lib/proxy.js';

const OWNER = {
  name: 'Hauwa Garba',
  email: `hauwa.${process.pid}@garba-drinks.ng`,
  password: 'Kano#Kurmi5',
};
const ZOBO = 'Zobo Drink 50cl';
const SALES = 200;
// Changing the seed changes which requests fail; a failure names the seed.
const SEED = Number(process.env.MERCAVOLT_E2E_SEED ?? 20261215);

let service;
let serviceDir;
let proxy;
let token;

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir });
  proxy = new FaultyProxy({ listenPort: await freePort(), targetPort: service.port });
  await proxy.listen();
  await registerBusiness(service, {
    businessName: 'Garba Drinks',
    businessEmail: `shop.${process.pid}@garba-drinks.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const branchId = (await callService(service, 'GET', '/branches', { token })).body.data[0]._id;
  const item = await callService(service, 'POST', '/inventory', {
    token,
    body: {
      name: ZOBO,
      branchId,
      quantityInPiece: 5000,
      totalQuantity: 5000,
      buyingPricePerPiece: 200,
      sellingPricePerPiece: 350,
    },
  });
  assert.equal(item.status, 201, JSON.stringify(item.body));
});

after(async () => {
  await proxy?.close();
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/** Every sale the service holds, read page by page straight from the service. */
async function heldSales() {
  const all = [];
  for (let page = 1; ; page += 1) {
    const reply = await callService(service, 'GET', `/sales?limit=100&page=${page}`, { token });
    assert.equal(reply.status, 200, JSON.stringify(reply.body));
    all.push(...reply.body.data);
    if (reply.body.data.length < 100) return all;
  }
}

/** One cash sale of a bottle to the walk-in customer `name`; resolves with the receipt. */
async function ringUp(pos, name) {
  await pos.add(ZOBO, 'Piece');
  await pos.openDetails();
  await pos.fillByLabel('Customer Name', name);
  const receipt = await pos.checkout();
  assert.equal(receipt.customer, name);
  await pos.closeReceipt();
  return receipt;
}

/** Tells the window it is online until the status bar reads "All Synced". */
async function replayUntilSynced(app, timeout = 60000) {
  await waitFor(
    async () => {
      if (await app.hasText('All Synced')) return true;
      await app.session.execute(`window.dispatchEvent(new Event('online'))`);
      return false;
    },
    { timeout, interval: 2000, what: '"All Synced" in the status bar' },
  );
}

async function signedInAtPos(options) {
  const app = await launchSignedOut({ ...options, apiUrl: proxy.baseUrl });
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  const pos = new Pos(app);
  await pos.open();
  await pos.waitForProducts([ZOBO]);
  return { app, pos };
}

// Ringing up the sales one by one through the screen takes minutes: about six
// on two cores, more while other builds share them (the limit is a guard
// against a hang, not a measure).
test(
  `${SALES} sales on a line that refuses and cuts answers reach the service once each`,
  { timeout: 600000 },
  async (t) => {
    const { app, pos } = await signedInAtPos();
    t.after(() => app.host.close());

    proxy.misbehave({ refuse: 0.15, cut: 0.15, seed: SEED });
    const receipts = [];
    for (let i = 1; i <= SALES; i += 1) {
      // Now and then the line goes down altogether for a few sales.
      if (i % 40 === 20) await proxy.refuseConnections();
      if (i % 40 === 24) await proxy.listen();
      receipts.push(await ringUp(pos, `Buyer ${String(i).padStart(3, '0')}`));
    }
    await proxy.listen();
    proxy.behave();
    const pendingReceipts = receipts.filter((r) => r.pending).length;
    const cut = proxy.log.filter((r) => r.fate === 'cut' && r.method === 'POST').length;
    t.diagnostic(`seed ${SEED}: ${pendingReceipts} pending receipts, ${cut} answers cut`);
    // Otherwise the faults did not bite and the check below proves nothing.
    assert.ok(pendingReceipts >= 20, `only ${pendingReceipts} sales were queued`);
    assert.ok(cut >= 5, `only ${cut} answers were cut after the service stored the sale`);

    await replayUntilSynced(app);
    assert.deepEqual(await queuedSales(app), []);
    const held = await heldSales();
    const names = held.map((s) => s.customerName).sort();
    const expected = Array.from(
      { length: SALES },
      (_, i) => `Buyer ${String(i + 1).padStart(3, '0')}`,
    );
    assert.deepEqual(names, expected);
    assert.equal(new Set(held.map((s) => s.invoiceNo)).size, SALES);
  },
);

test('a sale queued just before the program is killed is still queued after a restart', async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  const before = (await heldSales()).length;
  const first = await signedInAtPos({ dataHome });
  t.after(() => first.app.host.close());

  await proxy.refuseConnections();
  const receipt = await ringUp(first.pos, 'Killed Before Sync');
  assert.ok(receipt.pending);
  assert.match(receipt.receiptNo, /^PENDING-/);
  // The queue has reached the disk (so the sale was kept), and nothing more:
  // the program dies before the window could write anything on closing.
  await waitFor(() => first.app.host.indexedDbRecordsOnDisk() === 1, {
    what: 'the queued sale in the outbox on disk',
  });
  process.kill(first.app.host.pid, 'SIGKILL');
  await first.app.host.waitForExit();
  await first.app.host.close();

  // Same data folders; the keychain still holds the session.
  const host = await launchHost({ dataHome, apiUrl: proxy.baseUrl });
  t.after(() => host.close());
  const app = new App(host);
  await app.waitForFrame();
  const queued = await waitFor(
    async () => {
      const q = await queuedSales(app);
      return q.length > 0 && q;
    },
    { what: 'the queued sale after the restart' },
  ).catch(() => []);
  assert.deepEqual(
    queued.map((s) => [s.tempId, s.payload.customerName]),
    [[receipt.receiptNo, 'Killed Before Sync']],
  );

  await proxy.listen();
  await replayUntilSynced(app);
  const held = await heldSales();
  assert.equal(held.length, before + 1);
  assert.equal(held.filter((s) => s.customerName === 'Killed Before Sync').length, 1);
});
