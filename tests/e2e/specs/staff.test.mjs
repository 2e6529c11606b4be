// An owner gives a new shop attendant an account from the Staff Management
// page, the attendant signs in with the password the service mailed, a grant
// opens a page the attendant was refused, and disabling the account sends the
// attendant's window back to the sign-in screen. Two windows, each with its
// own keychain, share one service with the demo business.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  activateAccount,
  callService,
  signInByApi,
  temporaryPasswordFor,
} from '../lib/accounts.js';
import { launchSignedOut, SIGN_IN_TEXT } from '../lib/app.js';
import { removeDir, startService, tempDir, waitFor, xpathString } from '../lib/index.js';
import { Pos } from '../lib/pos.js';

const OWNER = { name: 'Nkechi Okafor', email: 'owner@demo.mercavolt.ng', password: 'Provisions#1' };
const CLERK = {
  name: 'Chidinma Eze',
  email: `chidinma.${process.pid}@demo.mercavolt.ng`,
  phone: '+234 803 444 5566',
  password: 'Counter#Yaba7',
};
const RESTRICTED = "You don't have permission to view this page.";

let service;
let serviceDir;

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir, args: ['--seed-demo'] });
  await activateAccount(service, OWNER.email, OWNER.password);
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/** The table row of the staff member named `name`, as an XPath region. */
const rowOf = (name) => `//tr[td[normalize-space(.)=${xpathString(name)}]]`;

async function typeInto(app, placeholder, text) {
  await app.session.sendKeys(await app.inputByPlaceholder(placeholder), text);
}

test('a mailed password signs the new attendant in; a grant opens a page; disabling ends the session', async (t) => {
  const owner = await launchSignedOut({ keychain: 'own', apiUrl: service.baseUrl });
  t.after(() => owner.host.close());
  await owner.signIn(OWNER.email, OWNER.password);
  await owner.waitForFrame();

  // The staff list leaves the owner out.
  await owner.click('Staff Management', { within: '//nav' });
  await owner.waitForActiveTab('Staff Management');
  await owner.waitForText('Tunde Bello');
  assert.doesNotMatch(await owner.activePageText(), new RegExp(OWNER.email));

  // Added with the password left blank: the service chooses one and mails it.
  await owner.click('+ Add Staff');
  await owner.waitForText('Add New Staff Member');
  await typeInto(owner, 'Full Name', CLERK.name);
  await typeInto(owner, 'Email', CLERK.email);
  await typeInto(owner, 'Phone', CLERK.phone);
  await owner.click('Save Staff Member');
  await owner.waitForText('Staff member added.');
  await owner.waitForText('Shop Attendant', { within: rowOf(CLERK.name) });
  await owner.waitForText('All Branches', { within: rowOf(CLERK.name) });
  const mailed = await waitFor(() => temporaryPasswordFor(service, CLERK.email), {
    what: `the password mailed to ${CLERK.email}`,
  });

  const clerk = await launchSignedOut({ keychain: 'own', apiUrl: service.baseUrl });
  t.after(() => clerk.host.close());
  await clerk.signIn(CLERK.email, mailed);
  await clerk.waitForText('Security Checkpoint');
  await clerk.fill('New Secure Password', CLERK.password);
  await clerk.fill('Confirm Password', CLERK.password);
  await clerk.click('Update & Sign In');
  await clerk.click('Continue to Re-login');
  await clerk.waitForNoSession();
  await clerk.signIn(CLERK.email, CLERK.password);
  await clerk.waitForFrame();
  await clerk.waitForText(CLERK.name);

  // No grants yet: the rail offers no Customers entry and the page is refused.
  assert.ok(!(await clerk.railTexts()).includes('Customers'));
  await clerk.runCommand('Add Customer');
  await clerk.waitForActiveTab('Customers');
  await clerk.waitForText(RESTRICTED);

  // The owner grants view_customers in the permission matrix of the Settings
  // page, in a wider window: at the first 800 px the matrix's switches lie
  // beyond the page's right edge.
  await owner.session.command('POST', '/window/rect', { width: 1280, height: 900 });
  await owner.click('Settings', { within: "//nav[@aria-label='Navigation']" });
  await owner.waitForActiveTab('Settings');
  await owner.click('Staff & Permissions', { within: "//nav[contains(@class,'settings-nav')]" });
  await owner.click(CLERK.name, { within: "//ul[@aria-label='Staff members']" });
  const grant = await waitFor(
    async () =>
      (
        await owner.visible(
          "//button[@role='switch' and @aria-labelledby='perm-view_customers' and @aria-checked='false']",
        )
      )[0],
    { what: 'the View Customers switch, off' },
  );
  const presser = new Pos(owner);
  await presser.press(grant);
  await owner.waitForText('View Customers', {
    within: "//*[contains(@class,'staff-permissions-row')][button[@aria-checked='true']]",
  });
  await presser.pressText(`Save Permissions for ${CLERK.name}`);
  await owner.waitForText(`Permissions updated for ${CLERK.name}.`);
  const ownerToken = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const staff = await callService(service, 'GET', '/users', { token: ownerToken });
  const stored = staff.body.data.find((u) => u.email === CLERK.email).customPermissions;
  // Only the one switch pressed is granted.
  assert.deepEqual(
    Object.keys(stored ?? {}).filter((k) => stored[k] === true),
    ['view_customers'],
    JSON.stringify(stored),
  );

  // The window learns its grants at sign-in; after that the page opens.
  await clerk.signOut();
  await clerk.signIn(CLERK.email, CLERK.password);
  await clerk.waitForFrame();
  await clerk.click('Customers', { within: '//nav' });
  await clerk.waitForActiveTab('Customers');
  await clerk.inputByPlaceholder('Search customers…');
  assert.doesNotMatch(await clerk.activePageText(), /Access Restricted/);

  // The owner switches the attendant's access off from the table.
  await owner.click('Staff Management', { within: '//nav' });
  await owner.waitForActiveTab('Staff Management');
  await owner.dismissToasts();
  await owner.click('Disable', { within: rowOf(CLERK.name) });
  await owner.waitForText(`${CLERK.name}'s access disabled.`);
  await owner.waitForText('disabled', { within: rowOf(CLERK.name) });
  await owner.waitForText('Enable', { within: rowOf(CLERK.name) });

  // The attendant's next request (a search) is refused and the window signs out.
  await typeInto(clerk, 'Search customers…', 'Ada');
  await clerk.waitForText(SIGN_IN_TEXT);
  await clerk.waitForNoSession();

  // Signing in again is refused with the reason.
  await clerk.fill('Email', CLERK.email);
  await clerk.fill('Password', CLERK.password);
  await clerk.click('Sign In');
  await clerk.waitForText('This account has been disabled. Ask your business owner to enable it.');
});
