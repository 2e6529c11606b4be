// Invoices, estimates and suppliers on the real host: the owner writes an
// invoice and exports it to a PDF in the download folder, deletes one of two
// estimates, and finds both registers as they were after a restart of the
// program and on the service; then adds a supplier and finds it by search.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { App, launchSignedOut } from '../lib/app.js';
import { launchHost, removeDir, startService, tempDir, waitFor, xpathString } from '../lib/index.js';
import { waitForPdf } from '../lib/pos.js';

const OWNER = {
  name: 'Chinedu Okafor',
  email: `chinedu.${process.pid}@okafor-traders.ng`,
  password: 'Aba#Market9',
};
const CLIENT = 'Adaeze Stores Ltd';

let service;
let serviceDir;
let owner;

const as = (method, route, body) =>
  callService(service, method, route, { token: owner.accessToken, body });

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir });
  await registerBusiness(service, {
    businessName: 'Okafor Traders',
    businessEmail: `shop.${process.pid}@okafor-traders.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  owner = await signInByApi(service, OWNER.email, OWNER.password);
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/**
 * Sets a field of the page the way typing into it would end, for the date
 * fields, which the driver cannot type into: React's own value setter, then
 * the input event it listens for.
 */
function setField(app, placeholder, value) {
  return app.session.execute(
    `const input = [...document.querySelectorAll('input')]
       .find((e) => e.placeholder === arguments[0] && e.getClientRects().length > 0);
     const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
     setter.call(input, arguments[1]);
     input.dispatchEvent(new Event('input', { bubbles: true }));`,
    placeholder,
    value,
  );
}

async function typeInto(app, placeholder, value) {
  const input = await app.inputByPlaceholder(placeholder);
  await app.session.command('POST', `/element/${input}/clear`, {});
  await app.session.sendKeys(input, value);
}

/** The table rows of the active page, as the texts of their cells (as written, before CSS casing). */
const tableRows = (app) =>
  app.session.execute(
    `const panel = [...document.querySelectorAll('[role=tabpanel]')]
       .find((p) => p.getClientRects().length > 0);
     return panel ? [...panel.querySelectorAll('tbody tr')]
       .map((r) => [...r.cells].map((c) => c.textContent.trim())) : [];`,
  );

const rowWith = (text) => `//tr[./td[normalize-space(.)=${xpathString(text)}]]`;

async function createDocument(app, { create, save, client, amount, date, fourth, fourthIsDate }) {
  await app.click(create);
  await typeInto(app, 'Client Name', client);
  await typeInto(app, 'Amount (₦)', String(amount));
  await setField(app, 'Date', date);
  if (fourthIsDate) await setField(app, 'Due Date', fourth);
  else await typeInto(app, 'Validity (e.g. 14 days)', fourth);
  await app.click(save);
  await app.waitForText(client, { within: '//tbody' });
}

test('an invoice exported to PDF and an estimate deleted outlive a restart', async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  let app = await launchSignedOut({ dataHome, apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  await app.runCommand('Create Invoice');
  await app.waitForActiveTab('Invoices');
  await app.waitForText('No invoices found. Create one!');
  await createDocument(app, {
    create: '+ Create Invoice',
    save: 'Save Invoice',
    client: CLIENT,
    amount: 125000,
    date: '2026-12-16',
    fourth: '2027-01-15',
    fourthIsDate: true,
  });
  const [invoice] = await tableRows(app);
  assert.match(invoice[0], /^INV-\d{1,4}$/);
  assert.deepEqual(invoice.slice(1, 6), [CLIENT, '₦125,000', '2026-12-16', '2027-01-15', 'Pending']);

  // The PDF lands in the download folder with the client and the total in it.
  await app.click('Export PDF', { within: rowWith(invoice[0]) });
  const pdf = await waitForPdf(path.join(app.host.downloadDir, `Invoice_${invoice[0]}.pdf`));
  const text = pdf.toString('latin1');
  for (const expected of [CLIENT, 'NGN 125,000', invoice[0], 'Okafor Traders']) {
    assert.ok(text.includes(expected), `the PDF holds "${expected}"`);
  }

  // Two estimates, reached from the invoices page; the second is deleted at once.
  await app.click('Estimates', { within: "//*[contains(@class,'page-header')]" });
  await app.waitForActiveTab('Estimates');
  for (const [client, amount] of [
    ['Keep Ventures', 40000],
    ['Dropped Enterprises', 9000],
  ]) {
    await createDocument(app, {
      create: '+ New Estimate',
      save: 'Save Estimate',
      client,
      amount,
      date: '2026-12-16',
      fourth: '14 days',
    });
  }
  await app.click('Delete', { within: rowWith('Dropped Enterprises') });
  await app.waitForTextGone('Dropped Enterprises');
  const estimates = await tableRows(app);
  assert.deepEqual(
    estimates.map((r) => r.slice(1, 6)),
    [['Keep Ventures', '₦40,000', '2026-12-16', '14 days', 'Pending']],
  );

  // The service received the additions and the deletion.
  await waitFor(
    async () => {
      const [inv, est] = await Promise.all([as('GET', '/invoices'), as('GET', '/estimates')]);
      return (
        inv.body.data.map((d) => d.client).join() === CLIENT &&
        est.body.data.map((d) => d.client).join() === 'Keep Ventures'
      );
    },
    { what: 'the documents to reach the service' },
  );

  // Closed the way a user closes it, so local storage reaches the disk.
  await app.session.closeWindow();
  await app.host.waitForExit();
  await app.host.close();

  const host = await launchHost({ dataHome, apiUrl: service.baseUrl });
  t.after(() => host.close());
  app = new App(host);
  await app.waitForFrame();
  await app.runCommand('Open Invoices');
  await app.waitForActiveTab('Invoices');
  await app.waitForText(CLIENT, { within: '//tbody' });
  assert.deepEqual(await tableRows(app), [invoice]);
  await app.click('Estimates', { within: "//*[contains(@class,'page-header')]" });
  await app.waitForActiveTab('Estimates');
  await app.waitForText('Keep Ventures', { within: '//tbody' });
  assert.deepEqual(await tableRows(app), estimates);
});

test('a supplier added on the Suppliers page is found by its search', async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  const app = await launchSignedOut({ dataHome, apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  await as('POST', '/suppliers', { name: 'Honeywell Flour Mills', category: 'Flour' });

  // The entry sits in the Inventory group, which may be folded.
  await app.openFromRail('Suppliers', 'Inventory');
  await app.waitForText('Honeywell Flour Mills');

  await app.click('+ Add Supplier');
  await typeInto(app, 'Supplier Name', 'Nestle Nigeria Plc');
  await typeInto(app, 'Contact Person', 'Funke Adeyemi');
  await typeInto(app, 'Phone Number', '08031234567');
  await typeInto(app, 'Category (e.g. Beverages)', 'Beverages');
  await app.click('Save Supplier');
  await app.waitForText('Nestle Nigeria Plc');

  await typeInto(app, 'Search suppliers…', 'nestle');
  await app.waitForTextGone('Honeywell Flour Mills');
  const rows = await tableRows(app);
  assert.equal(rows.length, 1);
  assert.deepEqual(rows[0].slice(0, 5), [
    'Nestle Nigeria Plc',
    'Funke Adeyemi',
    '08031234567',
    '—',
    'Beverages',
  ]);
  const stored = await as('GET', '/suppliers?search=nestle');
  assert.equal(stored.body.length, 1);
  assert.equal(stored.body[0].contactPerson, 'Funke Adeyemi');
});
