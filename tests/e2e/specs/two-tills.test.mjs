// Two tills of one shop, each a window of its own with its own data folder
// and keychain, lose the service together and keep selling from the same
// stock. When the service is back both queues replay by themselves: the
// service holds every sale once, with unique invoice numbers, and the stock
// is the starting stock less what both tills sold. A sale the service refuses
// (its item was removed meanwhile) stays on its till's "Not Synced" list with
// the service's reason.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { launchSignedOut } from '../lib/app.js';
import { freePort, removeDir, startService, tempDir } from '../lib/index.js';
import { droppedWrites, queuedSales } from '../lib/outbox.js';
import { Pos } from '../lib/pos.js';
import { FaultyProxy } from '../lib/proxy.js';

const OWNER = {
  name: 'Tunde Adeyemi',
  email: `tunde.${process.pid}@adeyemi-mart.ng`,
  password: 'Ibadan#Dugbe3',
};
const SEMOVITA = 'Golden Penny Semovita 1kg';
const SUGAR = 'Dangote Sugar 500g';
const CRATE = 'Star Lager Crate';
const STOCK = {
  [SEMOVITA]: { price: 1450, pieces: 40 },
  [SUGAR]: { price: 650, pieces: 30 },
  // Removed by the owner while the tills are offline.
  [CRATE]: { price: 9500, pieces: 10 },
};
// What each till rings up while the service is away: [item, pieces] per line.
// Both sell Semovita and Sugar, so both queues take from the same stock.
const TILLS = {
  A: [
    { customer: 'Till A Buyer 1', lines: [[SEMOVITA, 2]] },
    {
      customer: 'Till A Buyer 2',
      lines: [
        [SEMOVITA, 1],
        [SUGAR, 3],
      ],
    },
    { customer: 'Till A Buyer 3', lines: [[SUGAR, 1]] },
  ],
  B: [
    { customer: 'Till B Buyer 1', lines: [[SEMOVITA, 4]] },
    {
      customer: 'Till B Buyer 2',
      lines: [
        [SUGAR, 2],
        [SEMOVITA, 1],
      ],
    },
    { customer: 'Till B Buyer 3', lines: [[CRATE, 1]] },
  ],
};
const REFUSED = 'Till B Buyer 3';

let service;
let serviceDir;
// The tills reach the service only through this proxy: refusing connections
// there takes both offline while the owner can still reach the service.
let proxy;
let token;
const itemIds = {};

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir });
  proxy = new FaultyProxy({ listenPort: await freePort(), targetPort: service.port });
  await proxy.listen();
  await registerBusiness(service, {
    businessName: 'Adeyemi Mart',
    businessEmail: `shop.${process.pid}@adeyemi-mart.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const branchId = (await callService(service, 'GET', '/branches', { token })).body.data[0]._id;
  for (const [name, { price, pieces }] of Object.entries(STOCK)) {
    const made = await callService(service, 'POST', '/inventory', {
      token,
      body: {
        name,
        branchId,
        quantityInPiece: pieces,
        totalQuantity: pieces,
        buyingPricePerPiece: price - 100,
        sellingPricePerPiece: price,
      },
    });
    assert.equal(made.status, 201, JSON.stringify(made.body));
    itemIds[name] = made.body.data._id;
  }
});

after(async () => {
  await proxy?.close();
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/** A till signed in as the owner on the checkout; its data folder and keychain are its own. */
async function openTill() {
  const app = await launchSignedOut({ keychain: 'own', apiUrl: proxy.baseUrl });
  try {
    await app.signIn(OWNER.email, OWNER.password);
    await app.waitForFrame();
    const pos = new Pos(app);
    await pos.open();
    await pos.waitForProducts(Object.keys(STOCK));
    await app.waitForText('Connected');
    return { app, pos };
  } catch (err) {
    await app.host.close();
    throw err;
  }
}

async function ringUp(pos, { customer, lines }) {
  for (const [item, pieces] of lines) {
    await pos.add(item, 'Piece');
    if (pieces !== 1) await pos.setQuantity(item, 'piece', pieces);
  }
  await pos.openDetails();
  await pos.fillByLabel('Customer Name', customer);
  const receipt = await pos.checkout();
  await pos.closeReceipt();
  return receipt;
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

const saleTotal = ({ lines }) => lines.reduce((sum, [item, n]) => sum + STOCK[item].price * n, 0);

test('two tills sell offline from one stock; after the service returns each sale is held once', async (t) => {
  const tills = {};
  for (const name of Object.keys(TILLS)) {
    tills[name] = await openTill();
    t.after(() => tills[name].app.host.close());
  }

  await proxy.refuseConnections();
  for (const [name, sales] of Object.entries(TILLS)) {
    const { app, pos } = tills[name];
    await app.waitForText('Server Unreachable', { timeout: 60000 });
    for (const sale of sales) {
      const receipt = await ringUp(pos, sale);
      assert.ok(receipt.pending, `${sale.customer}: kept for later`);
    }
    await app.waitForText(`Pending Sync: ${sales.length} Sales`);
  }
  // The owner removes an item from another office while the tills cannot know.
  const removed = await callService(service, 'DELETE', `/inventory/${itemIds[CRATE]}`, { token });
  assert.equal(removed.status, 200, JSON.stringify(removed.body));
  await proxy.listen();

  // No user action: each till finds the service again by itself.
  for (const { app } of Object.values(tills)) {
    await app.waitForText('All Synced', { timeout: 90000 });
    assert.deepEqual(await queuedSales(app), []);
  }

  const sold = Object.values(TILLS).flat();
  const kept = sold.filter((s) => s.customer !== REFUSED);
  const held = (await heldSales()).filter((s) => s.customerName.startsWith('Till '));
  assert.deepEqual(
    held.map((s) => [s.customerName, s.totalAmount]).sort(),
    kept.map((s) => [s.customer, saleTotal(s)]).sort(),
  );
  assert.equal(new Set(held.map((s) => s.invoiceNo)).size, held.length);

  for (const item of [SEMOVITA, SUGAR]) {
    const soldPieces = kept
      .flatMap((s) => s.lines)
      .filter(([name]) => name === item)
      .reduce((sum, [, n]) => sum + n, 0);
    const now = await callService(service, 'GET', `/inventory/${itemIds[item]}/details`, {
      token,
    });
    assert.equal(now.body.data.quantityInPiece, STOCK[item].pieces - soldPieces, item);
  }

  // The refused sale: kept on till B's list with the service's own reason.
  assert.deepEqual(await droppedWrites(tills.A.app), []);
  const [dropped] = await droppedWrites(tills.B.app);
  assert.equal(dropped?.payload?.customerName, REFUSED);
  const again = await callService(service, 'POST', '/sales', { token, body: dropped.payload });
  assert.equal(again.status, dropped.status);
  assert.equal(dropped.message, again.body.message);
  await tills.B.app.click('1 Not Synced');
  await tills.B.app.waitForText(`${dropped.label}`);
  const panel = await tills.B.app.session.execute(
    `return document.querySelector('[role=dialog][aria-label="Writes the service refused"]').innerText`,
  );
  assert.ok(panel.includes(dropped.message), panel);
});
