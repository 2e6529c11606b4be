// What staff of the demo business may see: the rail, the tabs they land on and
// the panels that stand in for pages they may not open. One service with the
// demo business serves every case of the file.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { activateAccount } from '../lib/accounts.js';
import { launchSignedOut } from '../lib/app.js';
import { removeDir, startService, tempDir } from '../lib/index.js';

// The demo business's accounts (see the service's --seed-demo).
const OWNER = { name: 'Nkechi Okafor', email: 'owner@demo.mercavolt.ng', password: 'Provisions#1' };
const MANAGER = {
  name: 'Tunde Bello',
  email: 'manager@demo.mercavolt.ng',
  password: 'Manager#Yaba2',
};
const ATTENDANT = {
  name: 'Aisha Musa',
  email: 'attendant@demo.mercavolt.ng',
  password: 'Counter#Ikeja3',
};

let service;
let serviceDir;

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir, args: ['--seed-demo'] });
  // Their first sign-in (the forced change) is covered by the sign-up scenario.
  for (const account of [OWNER, MANAGER, ATTENDANT]) {
    await activateAccount(service, account.email, account.password);
  }
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

const TABS = "//*[@role='tablist']";
const RESTRICTED = 'Access Restricted';

test('a shop attendant lands on POS and is offered only what the rights allow', async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());

  await app.signIn(ATTENDANT.email, ATTENDANT.password);
  await app.waitForFrame();
  await app.waitForText(ATTENDANT.name);
  assert.deepEqual(await app.tabs(), [{ title: 'POS', active: true }]);

  // Granted: create_sales, view_sales_history, view_customers and a discount
  // right. Pages without a right of their own stay; the inventory group, the
  // reports and both management blocks go, and so do their empty captions.
  assert.deepEqual(await app.railTexts(), [
    'Dashboard',
    'Operations',
    'Sales',
    'POS',
    'Sales History',
    'Customers',
    'Referrals',
    'Finance & Analytics',
    'Finance',
    'Wallet',
    'Logout',
  ]);

  // Not exempt: the profile block does not open the settings.
  await app.dismissToasts();
  await app.click(ATTENDANT.name);
  assert.deepEqual(await app.tabs(), [{ title: 'POS', active: true }]);

  // The rail offers the dashboard, its gate refuses it.
  await app.click('Dashboard', { within: '//nav' });
  await app.waitForText("You don't have permission to view the dashboard.");
  await app.waitForActiveTab('Dashboard');

  // The palette is not filtered: the tab opens and shows the panel instead.
  await app.runCommand('Open Inventory');
  await app.waitForActiveTab('Inventory');
  await app.waitForText("You don't have permission to view this page.");
  assert.match(await app.activePageText(), new RegExp(RESTRICTED));

  // A page the rights allow shows no panel.
  await app.click('Customers', { within: '//nav' });
  await app.waitForActiveTab('Customers');
  assert.doesNotMatch(await app.activePageText(), new RegExp(RESTRICTED));

  await app.signOut();
});

test('a branch manager who finds a "settings" tab open sees the owner-gate panel', async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());

  // The owner leaves a settings tab open; signing out keeps the tabs.
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  await app.click('Settings', { within: '//nav' });
  assert.deepEqual(await app.tabs(), [
    { title: 'Dashboard', active: false },
    { title: 'Settings', active: true },
  ]);
  assert.doesNotMatch(await app.activePageText(), new RegExp(RESTRICTED));
  await app.signOut();

  await app.signIn(MANAGER.email, MANAGER.password);
  await app.waitForFrame();
  await app.waitForText(MANAGER.name);
  // A branch manager keeps the dashboard tab; the settings tab stays active.
  assert.deepEqual(await app.tabs(), [
    { title: 'Dashboard', active: false },
    { title: 'Settings', active: true },
  ]);
  await app.waitForText('Settings and business management are restricted to business owners.');
  assert.match(await app.activePageText(), new RegExp(RESTRICTED));

  // No business management block, but the management entry of the rights held.
  assert.deepEqual(await app.railTexts(), [
    'Dashboard',
    'Operations',
    'Sales',
    'POS',
    'Sales History',
    'Referrals',
    'Inventory',
    'Stock List',
    'Categories',
    'Barcode Management',
    'Buying Analytics',
    'Sales Analytics',
    'Finance & Analytics',
    'Finance',
    'Wallet',
    'Expenses',
    'Reports',
    'Management',
    'Staff Members',
    'Logout',
  ]);

  // view_reports opens the dashboard gate for this manager.
  await app.click('Dashboard', { within: TABS });
  await app.waitForActiveTab('Dashboard');
  assert.doesNotMatch(await app.activePageText(), new RegExp(RESTRICTED));

  await app.signOut();
});
