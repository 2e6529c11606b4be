// A till that loses the service, not the network: the status bar says so,
// sales are kept, and they reach the service by themselves when it is back.
// And a whole day of queued sales (5,000 of three lines) survives the
// program being killed and reaches the service exactly once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { App, launchSignedOut } from '../lib/app.js';
import { launchHost, removeDir, startService, tempDir, waitFor } from '../lib/index.js';
import { plantQueuedSales, queuedSales } from '../lib/outbox.js';
import { Pos } from '../lib/pos.js';

const OWNER = {
  name: 'Emeka Nwosu',
  email: `emeka.${process.pid}@nwosu-stores.ng`,
  password: 'Onitsha#Main7',
};
const ITEMS = [
  { name: 'Golden Penny Semovita 1kg', price: 1450 },
  { name: 'Peak Milk Tin 400g', price: 980 },
  { name: 'Dangote Sugar 500g', price: 650 },
];
const DAY_SALES = 5000;

let service;
let serviceDir;
let token;
let branchId;
const itemIds = [];

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir });
  await registerBusiness(service, {
    businessName: 'Nwosu Stores',
    businessEmail: `shop.${process.pid}@nwosu-stores.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  branchId = (await callService(service, 'GET', '/branches', { token })).body.data[0]._id;
  for (const item of ITEMS) {
    const made = await callService(service, 'POST', '/inventory', {
      token,
      body: {
        name: item.name,
        branchId,
        quantityInPiece: 20000,
        totalQuantity: 20000,
        buyingPricePerPiece: item.price - 200,
        sellingPricePerPiece: item.price,
      },
    });
    assert.equal(made.status, 201, JSON.stringify(made.body));
    itemIds.push(made.body.data._id);
  }
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/** The service stopped and started again where the host looks for it. */
async function restartService() {
  service = await startService({ dataDir: serviceDir, port: service.port });
}

/** Every sale the service holds, read page by page straight from the service. */
async function heldSales() {
  token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const all = [];
  for (let page = 1; ; page += 1) {
    const reply = await callService(service, 'GET', `/sales?limit=100&page=${page}`, { token });
    assert.equal(reply.status, 200, JSON.stringify(reply.body));
    all.push(...reply.body.data);
    if (reply.body.data.length < 100) return all;
  }
}

async function signedInAtPos(options) {
  const app = await launchSignedOut({ ...options, apiUrl: service.baseUrl });
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  const pos = new Pos(app);
  await pos.open();
  await pos.waitForProducts(ITEMS.map((item) => item.name));
  return { app, pos };
}

async function ringUp(pos, customer) {
  await pos.add(ITEMS[0].name, 'Piece');
  await pos.openDetails();
  await pos.fillByLabel('Customer Name', customer);
  const receipt = await pos.checkout();
  await pos.closeReceipt();
  return receipt;
}

test('the service stops while the network stays up: unreachable, queued, replayed on its return', async (t) => {
  const { app, pos } = await signedInAtPos();
  t.after(() => app.host.close());
  await app.waitForText('Connected');

  await service.stop();
  const receipt = await ringUp(pos, 'Service Was Down');
  assert.ok(receipt.pending, 'the sale was kept for later');
  await app.waitForText('Server Unreachable');
  await app.waitForText('Pending Sync: 1 Sale');

  // No online event, no click: the till notices the service by itself.
  await restartService();
  await app.waitForText('All Synced', { timeout: 60000 });
  await app.waitForText('Connected');
  const held = (await heldSales()).filter((s) => s.customerName === 'Service Was Down');
  assert.equal(held.length, 1);
});

test(`${DAY_SALES} queued sales of three lines survive a kill and reach the service once`, async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  const first = await signedInAtPos({ dataHome });
  t.after(() => first.app.host.close());
  const before = await heldSales();

  // A day offline: one sale rung up on screen, the rest as the day left them.
  await service.stop();
  const onScreen = await ringUp(first.pos, 'Rung Up Before The Kill');
  assert.ok(onScreen.pending);
  const day = Array.from({ length: DAY_SALES }, (_, i) => ({
    tempId: `PENDING-${1765800000000 + i}`,
    idempotencyKey: `day-${process.pid}-${i}`,
    payload: {
      items: ITEMS.map((item, n) => ({
        itemId: itemIds[n],
        quantity: 1,
        packageType: 'piece',
        sellingPrice: item.price,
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
    },
  }));
  assert.equal(await plantQueuedSales(first.app, day, 1000), DAY_SALES);
  await waitFor(() => first.app.host.indexedDbRecordsOnDisk() === DAY_SALES + 1, {
    what: 'every queued sale on disk',
  });
  process.kill(first.app.host.pid, 'SIGKILL');
  await first.app.host.waitForExit();
  await first.app.host.close();

  await restartService();
  // Same data folder; the keychain still holds the session.
  const host = await launchHost({ dataHome, apiUrl: service.baseUrl });
  t.after(() => host.close());
  const app = new App(host);
  await app.waitForFrame();
  await app.waitForText('All Synced', { timeout: 300000 });
  assert.deepEqual(await queuedSales(app), []);

  const held = await heldSales();
  const dayHeld = held.filter((s) => s.customerName?.startsWith('Day Buyer '));
  assert.equal(dayHeld.length, DAY_SALES);
  assert.equal(new Set(dayHeld.map((s) => s.customerName)).size, DAY_SALES);
  const dayTotal = ITEMS.reduce((sum, item) => sum + item.price, 0) * DAY_SALES;
  assert.equal(
    dayHeld.reduce((sum, s) => sum + s.totalAmount, 0),
    dayTotal,
  );
  assert.equal(held.filter((s) => s.customerName === 'Rung Up Before The Kill').length, 1);
  assert.equal(held.length, before.length + DAY_SALES + 1);
});
