// One counter's day on the real host: an attendant scans and searches, sells
// cartons and pieces with a line discount by split payment, prints the
// receipt and saves it as a PDF, finds the sale in the history and its order
// details, sells on credit to a new customer, sells while the service is down,
// parks a cart as a draft across a restart of the program and finishes it.
// The service's stock and sales are checked against what was sold.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { App, launchSignedOut } from '../lib/app.js';
import { launchHost, removeDir, startService, tempDir, waitFor } from '../lib/index.js';
import { Pos, RECEIPT, pdfPageSizesMm, waitForPdf } from '../lib/pos.js';

const OWNER = {
  name: 'Emeka Nwosu',
  email: `emeka.${process.pid}@nwosu-stores.ng`,
  password: 'Aba#Market9',
};
const ATTENDANT = {
  name: 'Bisi Adeyemi',
  email: `bisi.${process.pid}@nwosu-stores.ng`,
  password: 'Counter#Aba4',
};
const MALTA = 'Malta Guinness 33cl';
const PEAK = 'Peak Milk Tin 400g';
const PEAK_CODE = '6151100054321';

let service;
let serviceDir;
let ownerToken;
let branchId;
const itemIds = {};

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
  ownerToken = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const as = (method, route, body) =>
    callService(service, method, route, { token: ownerToken, body });

  branchId = (await as('GET', '/branches')).body.data[0]._id;
  await as('POST', '/categories/business', { name: 'Beverages' });
  const items = [
    {
      name: MALTA,
      category: 'Beverages',
      itemsPerCarton: 12,
      quantityInCarton: 10,
      quantityInPiece: 0,
      totalQuantity: 120,
      buyingPricePerCarton: 9600,
      sellingPricePerCarton: 12000,
      buyingPricePerPiece: 800,
      sellingPricePerPiece: 1100,
    },
    {
      name: PEAK,
      category: 'Beverages',
      barcode: PEAK_CODE,
      barcodeSource: 'MANUFACTURER',
      quantityInPiece: 50,
      totalQuantity: 50,
      buyingPricePerPiece: 1200,
      sellingPricePerPiece: 1500,
    },
  ];
  for (const item of items) {
    const reply = await as('POST', '/inventory', { ...item, branchId });
    assert.equal(reply.status, 201, JSON.stringify(reply.body));
    itemIds[item.name] = reply.body.data._id;
  }

  const staff = await as('POST', '/users', {
    name: ATTENDANT.name,
    email: ATTENDANT.email,
    phone: '+234 803 555 0142',
    role: 'SHOP_ATTENDANT',
    branchId,
  });
  assert.equal(staff.status, 201, JSON.stringify(staff.body));
  const granted = await as('PATCH', `/users/${staff.body.data._id}/permissions`, {
    permissions: {
      create_sales: true,
      view_sales_history: true,
      view_customers: true,
      apply_single_item_discount: true,
    },
  });
  assert.equal(granted.status, 200, JSON.stringify(granted.body));
  await activateAccount(service, ATTENDANT.email, ATTENDANT.password);
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

async function serviceSales() {
  const reply = await callService(service, 'GET', '/sales?limit=100', {
    token: ownerToken,
  });
  assert.equal(reply.status, 200, JSON.stringify(reply.body));
  return reply.body.data;
}

async function stockOf(name) {
  const reply = await callService(service, 'GET', `/inventory?search=${encodeURIComponent(name)}`, {
    token: ownerToken,
  });
  assert.equal(reply.status, 200, JSON.stringify(reply.body));
  const [item] = reply.body.data.filter((i) => i._id === itemIds[name]);
  return item.totalQuantity;
}


test('an attendant sells by barcode and search, split, on credit, offline and from a draft', async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  let app = await launchSignedOut({ dataHome, apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(ATTENDANT.email, ATTENDANT.password);
  await app.waitForFrame();
  await app.waitForActiveTab('POS');
  const pos = new Pos(app);

  await app.waitForText('Point of Sale');

  // The scanner adds the tin at once (one way to sell it); the search finds the malt.
  await pos.scan(PEAK_CODE);
  await app.waitForToast(`Added ${PEAK}`);
  await pos.setQuantity(PEAK, 'piece', 3);
  await pos.search('malta');
  await pos.waitForProducts([MALTA]);
  await pos.add(MALTA, 'Carton');
  await pos.step(MALTA, 'carton', 1);
  assert.equal(await pos.quantity(MALTA, 'carton'), '1.25');
  await pos.setLineDiscount(MALTA, 'carton', 500);
  // 1.25 × 12,000 − 500 + 3 × 1,500
  await pos.waitForTotal('₦19,000');

  await pos.walkIn();
  await pos.split(12000, 6000);
  await pos.pressText('CHECKOUT & PRINT');
  await app.waitForToast('Split amounts (₦18,000) must add up to the total (₦19,000).');
  await pos.split(12000, 7000);
  const receipt = await pos.checkout();
  await app.waitForToast('Sale completed.');
  const [first] = await serviceSales();
  assert.equal(receipt.receiptNo, String(first.invoiceNo));
  assert.equal(receipt.pending, false);
  assert.equal(receipt.cashier, `Served By: ${ATTENDANT.name}`);
  assert.deepEqual(
    receipt.lines.map((l) => [l.name, l.quantity, l.unit, l.total]),
    [
      [PEAK, '3', '₦1,500', '₦4,500'],
      [MALTA, '1.25', '₦12,000', '₦14,500'],
    ],
  );
  assert.match(receipt.discount, /^Total Discount\s+-₦500$/);
  assert.match(receipt.total, /^TOTAL\s+₦19,000$/);
  assert.match(receipt.paidVia, /Cash: ₦12,000\s+Bank: ₦7,000/);

  // Printing: while the receipt is open the printed page is the 80 mm roll,
  // exactly as long as the receipt. (Under the driver WebKit returns from
  // window.print() without starting a print, so the page rule is what can be
  // checked here.)
  const pageRule = await app.session.execute(
    `return document.querySelector('style[data-receipt-page]')?.textContent ?? null`,
  );
  const size = pageRule?.match(/@page \{ size: 80mm (\d+)mm; margin: 0; \}/);
  assert.ok(size, `page rule ${pageRule}`);
  assert.ok(Number(size[1]) > 80, `a receipt of two lines prints ${size[1]} mm long`);
  await pos.pressText('Print Receipt', RECEIPT);

  // "Export PDF" saves the receipt into the download folder.
  await pos.pressText('Export PDF', RECEIPT);
  const exported = path.join(app.host.downloadDir, `Receipt_${first.invoiceNo}.pdf`);
  const pdf = await waitForPdf(exported);
  const pages = pdfPageSizesMm(pdf);
  assert.equal(pages.length, 1);
  assert.ok(Math.abs(pages[0].width - 210) < 1 && Math.abs(pages[0].height - 297) < 1);
  // A blank page compresses to almost nothing; the receipt's image does not.
  assert.ok(pdf.length > 20000, `the exported PDF has ${pdf.length} bytes`);
  await pos.closeReceipt();

  // The service holds the sale as sold and took the stock off.
  assert.equal(first.totalAmount, 19000);
  assert.equal(await stockOf(MALTA), 120 - 15);
  assert.equal(await stockOf(PEAK), 50 - 3);

  // The sales history lists it; its details open in a tab of their own.
  await app.click('Sales History', { within: '//nav' });
  await app.waitForActiveTab('Sales History');
  const row = `//tr[./td[normalize-space(.)=${JSON.stringify(String(first.invoiceNo))}]]`;
  await app.waitForText('₦19,000', { within: row });
  await pos.pressText('Details', row);
  await waitFor(async () => (await app.activePageText())?.includes('1.25'), {
    what: 'the order details',
  });
  const details = await app.activePageText();
  for (const text of [
    'Order INV-0001',
    `${PEAK}\tpiece\t3\t₦1,500\t—\t₦4,500`,
    `${MALTA}\tcarton\t1.25\t₦12,000\t-₦500\t₦14,500`,
    'Total\n₦19,000',
    'Cash\n₦12,000',
    'Bank\n₦7,000',
  ]) {
    assert.ok(
      details.includes(text),
      `the order details show ${JSON.stringify(text)}:\n${details}`,
    );
  }
  // An open tab keeps what it loaded; closed, it reads the history afresh next time.
  await app.click('Sales History', { within: '//nav' });
  await app.waitForActiveTab('Sales History');
  await app.clickLabelled('Close Sales History');

  // A debt sale to a new customer, saved as a customer on the way.
  await pos.open();
  await pos.search('malta');
  await pos.waitForProducts([MALTA]);
  await pos.add(MALTA, 'Piece');
  await pos.setQuantity(MALTA, 'piece', 4);
  await pos.waitForTotal('₦4,400');
  await pos.pay('DEBT');
  await pos.pressText('CHECKOUT & PRINT');
  await app.waitForToast(
    'A customer (name + phone, or an existing customer) is required for partial payments and debt sales.',
  );
  await pos.walkIn({ name: 'Chioma Eze', phone: '08031234567', save: true });
  const debtReceipt = await pos.checkout();
  assert.equal(debtReceipt.customer, 'Chioma Eze');
  assert.match(debtReceipt.balance, /Balance\s+₦4,400/);
  await pos.closeReceipt();
  const debtSale = (await serviceSales()).find((s) => s.customerName === 'Chioma Eze');
  assert.equal(debtSale.balanceAmount, 4400);

  await app.click('Sales History', { within: '//nav' });
  const debtRow = `//tr[./td[normalize-space(.)=${JSON.stringify(String(debtSale.invoiceNo))}]]`;
  await app.waitForText('Bal: ₦4,400', { within: debtRow });

  await app.click('Customers', { within: '//nav' });
  await app.waitForActiveTab('Customers');
  const customerRow = `//tr[.//*[normalize-space(.)='Chioma Eze']]`;
  await pos.pressText('View Details', customerRow);
  await waitFor(async () => (await app.activePageText())?.includes(String(debtSale.invoiceNo)), {
    what: "the purchase in the customer's detail",
  });
  const customerPage = await app.activePageText();
  assert.ok(customerPage.includes(MALTA), 'the top products name the malt');
  assert.ok(customerPage.includes('₦4,400'));

  // With the service gone, the sale still completes on a provisional receipt.
  await pos.open();
  await pos.search('');
  await pos.waitForProducts([PEAK, MALTA]);
  await service.stop();
  await pos.add(PEAK, 'Piece');
  await pos.walkIn({ name: 'Offline Buyer' });
  const offline = await pos.checkout();
  await app.waitForToast('No connection — sale saved and will sync automatically.');
  assert.equal(offline.pending, true);
  assert.match(offline.receiptNo, /^PENDING-/);
  assert.match(offline.total, /₦1,500$/);
  await pos.closeReceipt();
  await app.waitForText('Pending Sync: 1 Sale');

  service = await startService({ dataDir: serviceDir, port: service.port });
  await waitFor(
    async () => {
      if (await app.hasText('All Synced')) return true;
      await app.session.execute(`window.dispatchEvent(new Event('online'))`);
      return false;
    },
    { timeout: 30000, interval: 1000, what: 'the queued sale to sync' },
  );
  const afterSync = await serviceSales();
  assert.equal(afterSync.filter((s) => s.customerName === 'Offline Buyer').length, 1);
  assert.equal(afterSync.length, 3);

  // A cart parked as a draft outlives a restart of the program.
  await pos.add(MALTA, 'Carton');
  await pos.walkIn({ name: 'Draft Customer' });
  await pos.saveDraft();
  await app.waitForToast('Saved as draft.');
  // Closed the way a user closes it, so local storage reaches the disk.
  await app.session.closeWindow();
  await app.host.waitForExit();
  await app.host.close();

  const host = await launchHost({ dataHome, apiUrl: service.baseUrl });
  t.after(() => host.close());
  app = new App(host);
  await app.waitForFrame();
  const again = new Pos(app);
  await again.open();
  await again.draftAction('Draft Customer — 1 item', 'Continue');
  await app.waitForToast('Draft loaded into cart.');
  assert.deepEqual(
    (await again.cartLines()).map((l) => [l.name, l.quantity]),
    [[MALTA, '1']],
  );
  await again.waitForTotal('₦12,000');
  const draftReceipt = await again.checkout();
  assert.equal(draftReceipt.customer, 'Draft Customer');
  assert.match(draftReceipt.total, /₦12,000$/);
  await again.closeReceipt();

  const all = await serviceSales();
  assert.equal(all.length, 4);
  assert.equal(all.filter((s) => s.customerName === 'Draft Customer').length, 1);
  // 1.25 cartons + 4 pieces + 1 carton of malt; 3 + 1 tins.
  assert.equal(await stockOf(MALTA), 120 - 15 - 4 - 12);
  assert.equal(await stockOf(PEAK), 50 - 3 - 1);
});
