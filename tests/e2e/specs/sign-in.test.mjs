// A business signs up and reaches its workspace; the session and the open tabs
// outlive a restart of the program. One service serves every case of the file.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { activateAccount, registerBusiness, temporaryPasswordFor } from '../lib/accounts.js';
import { App, SIGN_IN_TEXT, launchSignedOut } from '../lib/app.js';
import { launchHost, removeDir, startService, tempDir, waitFor } from '../lib/index.js';

let service;
let serviceDir;

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir });
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

// The auth entries fall back to local storage only when the keychain fails.
const fallbackEntries = (app) =>
  app.session.execute(
    `return Object.keys(localStorage).filter((k) => k.startsWith('mercavolt-auth-fallback:'))`,
  );

test('a new business signs up, replaces its temporary password and reaches the workspace; sign out and back', async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  const owner = { name: 'Chiamaka Eze', email: `chiamaka.${process.pid}@eze-fabrics.ng` };
  const chosen = 'Ankara#2024ok';

  await app.click("Don't have an account? Register");
  await app.waitForText('Create your business account');
  await app.click('Point of Sale / Retail');
  await app.click('Next');
  await app.fill('Business Name', 'Eze Fabrics & Provisions');
  await app.fill('Business Email', `shop.${process.pid}@eze-fabrics.ng`);
  await app.fill('Business Phone', '+234 809 111 2233');
  await app.fill('Business Address (optional)', '14 Ogui Road, Enugu');
  await app.fill('Owner Name', owner.name);
  await app.fill('Owner Email', owner.email);
  await app.click('Create Account');
  await app.waitForText('Registration submitted');

  const temporary = await waitFor(() => temporaryPasswordFor(service, owner.email), {
    what: `the temporary password mailed to ${owner.email}`,
  });
  await app.click('Go to Sign In');
  await app.signIn(owner.email, temporary);

  // The frame is there, but the checkpoint covers it until the password is replaced.
  await app.waitForText('Security Checkpoint');
  await app.fill('New Secure Password', chosen);
  await app.fill('Confirm Password', chosen);
  await app.click('Update & Sign In');
  await app.waitForText('Update Successful!');
  await app.click('Continue to Re-login');
  await app.waitForText(SIGN_IN_TEXT);
  await app.waitForNoSession();

  await app.signIn(owner.email, chosen);
  await app.waitForFrame();
  assert.equal(await app.hasText('Security Checkpoint'), false);
  assert.deepEqual(await app.tabs(), [{ title: 'Dashboard', active: true }]);
  await app.waitForText(owner.name);
  await app.waitForText(owner.email);
  await app.waitForText('Business Management', { within: '//nav' });

  // Signing out stays at hand: the owner's long menu scrolls, but the Logout
  // row keeps its place at the bottom of the rail in the 800×600 window.
  const rail = await app.session.execute(`
    const nav = document.querySelector('nav[aria-label=Navigation]');
    const row = [...nav.querySelectorAll('span')].find((e) => e.textContent === 'Logout');
    return { logout: row.getBoundingClientRect().bottom, rail: nav.getBoundingClientRect().bottom };`);
  assert.ok(
    rail.logout <= rail.rail,
    `Logout at ${rail.logout}px, the rail ends at ${rail.rail}px`,
  );

  // The session is kept in the keychain, not in the local-storage fallback.
  const kept = await app.keychainSession();
  assert.ok(kept.access_token && kept.refresh_token);
  assert.equal(JSON.parse(kept.user_json).email, owner.email);
  assert.deepEqual(await fallbackEntries(app), []);

  await app.signOut();
  await app.waitForNoSession();
  await app.signIn(owner.email, chosen);
  await app.waitForFrame();
  await app.waitForText(owner.name);
  assert.equal(await app.hasText('Security Checkpoint'), false);
});

test('after a restart the session and the open tabs are back, the dark theme is not', async (t) => {
  const owner = { name: 'Bola Adeyemi', email: `bola.${process.pid}@adeyemi-stores.ng` };
  const password = 'Ojuelegba#42';
  await registerBusiness(service, {
    businessName: 'Adeyemi Stores',
    businessEmail: `info.${process.pid}@adeyemi-stores.ng`,
    ownerName: owner.name,
    ownerEmail: owner.email,
  });
  await activateAccount(service, owner.email, password);

  const data = tempDir();
  t.after(() => removeDir(data));
  const first = await launchSignedOut({ dataHome: data, apiUrl: service.baseUrl });
  try {
    await first.signIn(owner.email, password);
    await first.waitForFrame();
    await first.click('+ Customer');
    await first.click('Finance', { within: '//nav' });
    await first.click('Wallet', { within: '//nav' });
    await first.click('Customers', { within: "//*[@role='tablist']" });
    const tabs = [
      { title: 'Dashboard', active: false },
      { title: 'Customers', active: true },
      { title: 'Wallet', active: false },
    ];
    assert.deepEqual(await first.tabs(), tabs);

    // Only the tabs are kept; the theme flag is not among what is stored.
    const stored = await waitFor(
      async () => {
        const text = await first.session.execute(
          `return localStorage.getItem('mercavolt-workspace')`,
        );
        const value = text && JSON.parse(text);
        return value?.state?.activeTabId === 'customers' && value;
      },
      { what: 'the workspace to be stored' },
    );
    assert.equal(stored.version, 0);
    assert.deepEqual(Object.keys(stored.state).sort(), ['activeTabId', 'openTabs']);
    assert.deepEqual(
      stored.state.openTabs.map((tab) => tab.id),
      ['dashboard', 'customers', 'wallet'],
    );
    // A theme flag in the stored entry (as a build that kept it would have
    // written) must not bring the dark theme back either.
    await first.session.execute(
      `const entry = JSON.parse(localStorage.getItem('mercavolt-workspace'));
       entry.state.theme = true;
       localStorage.setItem('mercavolt-workspace', JSON.stringify(entry));`,
    );
    await first.session.closeWindow();
    await first.host.waitForExit();
  } finally {
    await first.host.close();
  }

  const host = await launchHost({ dataHome: data, apiUrl: service.baseUrl });
  t.after(() => host.close());
  const second = new App(host);
  await second.waitForFrame();
  assert.equal(await second.hasText(SIGN_IN_TEXT), false, 'no sign-in after the restart');
  await second.waitForText(owner.name);
  assert.deepEqual(await second.tabs(), [
    { title: 'Dashboard', active: false },
    { title: 'Customers', active: true },
    { title: 'Wallet', active: false },
  ]);
  assert.equal(
    await host.session.execute(`return document.documentElement.getAttribute('data-theme')`),
    'light',
  );
  await second.signOut();
});
