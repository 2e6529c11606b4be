// A referral pays out, on the real host: an owner copies their business
// invitation link; a new business registers through it; a super admin made on
// the command line records and confirms that business's first payment to the
// platform; the owner's Wallet then shows the commission as available and the
// Referrals page lists the business; the owner saves bank details resolved by
// the lookup provider (a stand-in on loopback) and asks for a withdrawal,
// which shows as PENDING and lowers the available balance.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { activateAccount, callService, signInByApi } from '../lib/accounts.js';
import { KEYS, launchSignedOut } from '../lib/app.js';
import { KNOWN_ACCOUNT, startBankLookup, withBankLookup } from '../lib/bank-lookup.js';
import { serverBinary, waitFor, xpathString } from '../lib/index.js';
import { openShop } from '../lib/shop.js';

const REFERRER = {
  name: 'Ngozi Okafor',
  email: `ngozi.${process.pid}@okafor-stores.ng`,
  password: 'Onitsha#Main7',
};
const NEWCOMER = {
  name: 'Tunde Bakare',
  email: `tunde.${process.pid}@bakare-supermart.ng`,
  password: 'Ibadan#Ring9',
};
const NEW_BUSINESS = 'Bakare Supermart';
const ADMIN = {
  email: `ops.${process.pid}@mercavolt.ng`,
  password: 'Platform#Ops3',
};
// The platform fee the new business pays, and the 25% an invitation earns by
// default.
const PAYMENT = 40000;
const EARNING = 10000;
const WITHDRAWAL = 4000;

const PAGE = "//*[@role='tabpanel']";
const DIALOG = "//*[@role='dialog']";

/** The figure on the Wallet page's card labelled `label`. */
const cardValue = (app, label) =>
  app.session.execute(
    `const card = [...document.querySelectorAll('.wallet-card-label')]
       .find((l) => l.textContent === arguments[0] && l.offsetParent !== null);
     return card ? card.parentElement.querySelector('.wallet-card-value').textContent : null;`,
    label,
  );

async function waitForCard(app, label, expected) {
  let last;
  await waitFor(
    async () => {
      last = await cardValue(app, label);
      return last === expected;
    },
    { what: `the card "${label}" to show ${expected}` },
  ).catch((err) => {
    err.message += ` (it shows ${last})`;
    throw err;
  });
}

test('an invitation becomes a paying business, its commission is withdrawn to a resolved account', async (t) => {
  const provider = await startBankLookup();
  t.after(() => provider.close());
  const shop = await withBankLookup(provider, (serviceArgs) =>
    openShop({
      businessName: 'Okafor Stores',
      shopEmail: `shop.${process.pid}@okafor-stores.ng`,
      owner: REFERRER,
      serviceArgs,
    }),
  );
  t.after(() => shop.close());
  const { service } = shop;

  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(REFERRER.email, REFERRER.password);
  await app.waitForFrame();

  // The business link carries the owner's code; Copy puts it on the clipboard.
  await app.openFromRail('Referrals', null, 'Referrals');
  await app.waitForText('My Referral Network');
  await app.waitForText('No one has signed up with your referral link yet.');
  const code = (await shop.as('GET', '/referrals/code')).body.data.code;
  const link = await app.session.execute(
    `return document.querySelector('.referral-link').textContent`,
  );
  assert.ok(link.endsWith(`ref=${code}`), `${link} carries the code ${code}`);
  await app.click('Copy', { within: PAGE });
  await app.waitForToast('Business invite link copied.');

  // The newcomer registers on this window, pasting the link as it was copied.
  await app.signOut();
  await app.click("Don't have an account? Register");
  await app.click('Point of Sale / Retail');
  await app.click('Next');
  await app.fill('Business Name', NEW_BUSINESS);
  await app.fill('Business Email', `hello.${process.pid}@bakare-supermart.ng`);
  await app.fill('Business Phone', '+234 802 444 7788');
  await app.fill('Owner Name', NEWCOMER.name);
  await app.fill('Owner Email', NEWCOMER.email);
  const referral = await app.field('Referral Code (optional)');
  await app.session.sendKeys(referral, `${KEYS.control}v${KEYS.control}`);
  const pasted = await app.session.execute('return arguments[0].value', {
    'element-6066-11e4-a52e-4f735466cecf': referral,
  });
  assert.equal(pasted, link, 'the clipboard held the copied link');
  await app.click('Create Account');
  await app.waitForText('Registration submitted');
  await app.click('Go to Sign In');

  // A super admin exists only from the command line; their password is mailed.
  const made = execFileSync(
    serverBinary,
    ['--create-super-admin', ADMIN.email, '--name', 'Platform Ops', '--data-dir', shop.dataDir],
    { encoding: 'utf8' },
  );
  assert.match(made, /Super admin .* created; the password was mailed\./);
  await activateAccount(service, ADMIN.email, ADMIN.password);
  const adminToken = (await signInByApi(service, ADMIN.email, ADMIN.password)).accessToken;
  const admin = (method, route, body) =>
    callService(service, method, route, { token: adminToken, body });

  await activateAccount(service, NEWCOMER.email, NEWCOMER.password);
  const businessId = (await signInByApi(service, NEWCOMER.email, NEWCOMER.password)).user
    .businessId;
  const payment = await admin('POST', '/admin/platform-payments', {
    businessId,
    amount: PAYMENT,
    reference: 'PLAN-2026-12',
  });
  assert.equal(payment.status, 201, JSON.stringify(payment.body));
  assert.equal(payment.body.data.businessName, NEW_BUSINESS);
  assert.deepEqual(
    (await shop.as('GET', '/commissions/history')).body.data.map((e) => [e.amount, e.status]),
    [[EARNING, 'ON_HOLD']],
  );
  const confirmed = await admin(
    'POST',
    `/admin/platform-payments/${payment.body.data._id}/confirm`,
  );
  assert.equal(confirmed.status, 200, JSON.stringify(confirmed.body));

  // The owner's wallet: the commission is available and the business counts as paying.
  await app.signIn(REFERRER.email, REFERRER.password);
  await app.waitForFrame();
  await app.openFromRail('Wallet', 'Finance', 'Wallet');
  await app.waitForText('Earnings Wallet');
  await waitForCard(app, 'Available Balance', '₦10,000');
  await waitForCard(app, 'On Hold', '₦0');
  await waitForCard(app, 'Settled Referrals', '1');
  await app.waitForText('AVAILABLE', { within: PAGE });
  assert.equal(
    await app.hasText('You need at least one paying referral', {
      within: PAGE,
    }),
    false,
  );

  await app.openFromRail('Referrals', null, 'Referrals');
  await app.waitForText(NEW_BUSINESS, { within: PAGE });
  await app.waitForText(NEWCOMER.email, { within: PAGE });
  await app.waitForText('Paying', { within: PAGE });

  // Bank details: the name comes from the lookup, never from what was typed.
  await app.click('Wallet', { within: "//*[@role='tablist']" });
  await app.click('Add bank details', { within: PAGE });
  await app.waitForText('Bank Details', { within: DIALOG });
  const bankOption = await waitFor(
    async () =>
      (
        await app.session.findElements(
          'xpath',
          `${DIALOG}//select[@aria-label='Bank']/option[@value=${xpathString(KNOWN_ACCOUNT.bankCode)}]`,
        )
      )[0],
    { what: 'the bank list' },
  );
  const bankName = await app.session.elementText(bankOption);
  await app.session.click(bankOption);
  await app.session.sendKeys(
    await app.inputByPlaceholder('10-digit Account Number'),
    KNOWN_ACCOUNT.number,
  );
  await app.waitForText(`Account Name: ${KNOWN_ACCOUNT.name}`, {
    within: DIALOG,
  });
  await app.click('Save', { within: DIALOG });
  await app.waitForToast('Bank details saved.');
  await app.waitForText(`${bankName} · ••••${KNOWN_ACCOUNT.number.slice(-4)}`, { within: PAGE });

  await app.click('Withdraw Funds', { within: PAGE });
  await app.waitForText('Available: ₦10,000', { within: DIALOG });
  await app.session.sendKeys(
    await app.inputByPlaceholder('Amount (min ₦1,000)'),
    String(WITHDRAWAL),
  );
  await app.click('Withdraw', { within: DIALOG });
  await app.waitForToast('Withdrawal requested.');
  await waitForCard(app, 'Available Balance', '₦6,000');
  await waitForCard(app, 'Pending Requests', '1');
  await app.click('Withdrawals', { within: PAGE });
  await app.waitForText('PENDING', { within: PAGE });

  // The service agrees: one pending withdrawal to the resolved account.
  const withdrawals = (await shop.as('GET', '/wallet/withdrawals')).body.data;
  assert.deepEqual(
    withdrawals.map((w) => [w.amount, w.status, w.bankDetails.accountName]),
    [[WITHDRAWAL, 'PENDING', KNOWN_ACCOUNT.name]],
  );
  const balance = (await shop.as('GET', '/wallet/balance')).body.data;
  assert.equal(balance.availableBalance, EARNING - WITHDRAWAL);
});
