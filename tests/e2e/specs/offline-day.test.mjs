// A day without the service, as a till lives it. A sale rung up offline at
// the price the till knew is a sale that happened: when the owner changes
// that item's price before the till reaches the service again, the replayed
// sale is still stored at the price it was rung up at, not refused and not
// repriced. And a till closed and started again while the service is away
// still finds its items and sells them.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { App, launchSignedOut } from '../lib/app.js';
import { freePort, launchHost, removeDir, startService, tempDir } from '../lib/index.js';
import { droppedWrites, queuedSales } from '../lib/outbox.js';
import { Pos } from '../lib/pos.js';
import { FaultyProxy } from '../lib/proxy.js';

const OWNER = {
  name: 'Ngozi Okafor',
  email: `ngozi.${process.pid}@okafor-provisions.ng`,
  password: 'Enugu#Ogbete4',
};
const MILK = 'Peak Milk Tin 400g';
const OLD_PRICE = 980;
const NEW_PRICE = 1150;

let service;
let serviceDir;
let proxy;
let token;
let itemId;

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir });
  // The till reaches the service only through the proxy; the owner's price
  // change goes to the service directly, as from another office.
  proxy = new FaultyProxy({ listenPort: await freePort(), targetPort: service.port });
  await proxy.listen();
  await registerBusiness(service, {
    businessName: 'Okafor Provisions',
    businessEmail: `shop.${process.pid}@okafor-provisions.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const branchId = (await callService(service, 'GET', '/branches', { token })).body.data[0]._id;
  const made = await callService(service, 'POST', '/inventory', {
    token,
    body: {
      name: MILK,
      branchId,
      quantityInPiece: 500,
      totalQuantity: 500,
      buyingPricePerPiece: 800,
      sellingPricePerPiece: OLD_PRICE,
    },
  });
  assert.equal(made.status, 201, JSON.stringify(made.body));
  itemId = made.body.data._id;
});

after(async () => {
  await proxy?.close();
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

test('a sale queued before the owner changes the price is stored at the price it was rung up at', async (t) => {
  const app = await launchSignedOut({ apiUrl: proxy.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  // The sales history stays open in its tab while the till sells offline.
  await app.click('Sales History', { within: '//nav' });
  await app.waitForActiveTab('Sales History');
  await app.waitForText('No sales recorded yet. Process a sale in POS!');
  const pos = new Pos(app);
  await pos.open();
  await pos.waitForProducts([MILK]);
  await app.waitForText('Connected');

  await proxy.refuseConnections();
  await app.waitForText('Server Unreachable', { timeout: 60000 });
  await pos.add(MILK, 'Piece');
  await pos.setQuantity(MILK, 'piece', 3);
  await pos.waitForTotal('₦2,940');
  await pos.openDetails();
  await pos.fillByLabel('Customer Name', 'Before The New Price');
  const receipt = await pos.checkout();
  // The queued notice says it all: no network-error toast beside it.
  const told = await app.toasts();
  assert.ok(told.includes('No connection — sale saved and will sync automatically.'), told);
  assert.ok(!told.some((t) => t.startsWith('Network error')), told);
  assert.ok(receipt.pending, 'the sale was kept for later');
  await pos.closeReceipt();
  await app.waitForText('Pending Sync: 1 Sale');

  const repriced = await callService(service, 'PATCH', `/inventory/${itemId}`, {
    token,
    body: { sellingPricePerPiece: NEW_PRICE },
  });
  assert.equal(repriced.status, 200, JSON.stringify(repriced.body));
  const listed = await callService(service, 'GET', `/inventory/${itemId}/details`, { token });
  assert.equal(listed.body.data.sellingPricePerPiece, NEW_PRICE);

  // The till finds the service again by itself and replays.
  await proxy.listen();
  await app.waitForText('All Synced', { timeout: 60000 });
  assert.deepEqual(await queuedSales(app), []);
  assert.deepEqual(await droppedWrites(app), []);

  const held = (await callService(service, 'GET', '/sales?limit=100&page=1', { token })).body.data;
  const sale = held.find((s) => s.customerName === 'Before The New Price');
  assert.ok(sale, `the sale is held (held: ${JSON.stringify(held.map((s) => s.customerName))})`);
  assert.equal(held.filter((s) => s.customerName === 'Before The New Price').length, 1);
  const one = (await callService(service, 'GET', `/sales/${sale._id}`, { token })).body.data;
  assert.deepEqual(
    one.items.map((l) => [l.name, l.quantity, l.sellingPrice, l.total]),
    [[MILK, 3, OLD_PRICE, 3 * OLD_PRICE]],
  );
  assert.equal(one.totalAmount, 3 * OLD_PRICE);

  const stock = await callService(service, 'GET', `/inventory/${itemId}/details`, { token });
  assert.equal(stock.body.data.quantityInPiece, 500 - 3);

  // Back in the open history tab, the sale is listed as the service stored it.
  await app.click('Sales History', { within: "//*[@role='tablist']" });
  await app.waitForActiveTab('Sales History');
  const row = `//tr[./td[normalize-space(.)=${JSON.stringify(String(one.invoiceNo))}]]`;
  await app.waitForText('₦2,940', { within: row });
});

test('a till started again while the service is away still shows its items and sells them', async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  const first = await launchSignedOut({ dataHome, apiUrl: proxy.baseUrl });
  t.after(() => first.host.close());
  await first.signIn(OWNER.email, OWNER.password);
  await first.waitForFrame();
  await new Pos(first).open();
  await new Pos(first).waitForProducts([MILK]);

  await proxy.refuseConnections();
  await first.session.closeWindow();
  await first.host.waitForExit();
  await first.host.close();

  // Same data folder; the keychain still holds the session.
  const host = await launchHost({ dataHome, apiUrl: proxy.baseUrl });
  t.after(() => host.close());
  const app = new App(host);
  await app.waitForFrame();
  const pos = new Pos(app);
  if ((await app.activeTab()) !== 'POS') await pos.open();
  await pos.waitForProducts([MILK]);
  await pos.add(MILK, 'Piece');
  await pos.openDetails();
  await pos.fillByLabel('Customer Name', 'After The Restart');
  const receipt = await pos.checkout();
  assert.ok(receipt.pending, 'the sale was kept for later');
  await pos.closeReceipt();

  await proxy.listen();
  await app.waitForText('All Synced', { timeout: 60000 });
  const held = (await callService(service, 'GET', '/sales?limit=100&page=1', { token })).body.data;
  assert.deepEqual(
    held.filter((s) => s.customerName === 'After The Restart').map((s) => s.totalAmount),
    [NEW_PRICE],
  );
});
