// The owner's Settings page on the real host: a logo uploaded under Document
// Branding appears on the next sale's receipt; the dark appearance comes and
// goes; a Nigerian bank account added as a payment method gets its account
// name from the lookup provider (a fake one on loopback here) and becomes the
// default one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { launchSignedOut } from '../lib/app.js';
import {
  KNOWN_ACCOUNT,
  LOOKUP_SECRET,
  startBankLookup,
  withBankLookup,
} from '../lib/bank-lookup.js';
import { removeDir, repoRoot, startService, tempDir, waitFor, xpathString } from '../lib/index.js';
import { Pos, RECEIPT } from '../lib/pos.js';

const OWNER = {
  name: 'Funke Adebayo',
  email: `funke.${process.pid}@adebayo-mart.ng`,
  password: 'Ikeja#Mart5',
};
const COUNTER = 'Pay cash at the counter.';
const ITEM = 'Golden Penny Semovita 1kg';
const LOGO = path.join(repoRoot, 'server/tests/fixtures/images/logo.png');
const ACCOUNT = KNOWN_ACCOUNT;

let service;
let serviceDir;
let provider;
let ownerToken;

const as = (method, route, body) =>
  callService(service, method, route, { token: ownerToken, body });

before(async () => {
  provider = await startBankLookup();
  serviceDir = tempDir('mercavolt-service-');
  service = await withBankLookup(provider, (args) => startService({ dataDir: serviceDir, args }));
  await registerBusiness(service, {
    businessName: 'Adebayo Mart',
    businessEmail: `shop.${process.pid}@adebayo-mart.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  ownerToken = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;

  const branchId = (await as('GET', '/branches')).body.data[0]._id;
  await as('POST', '/categories/business', { name: 'Foodstuff' });
  const item = await as('POST', '/inventory', {
    name: ITEM,
    category: 'Foodstuff',
    branchId,
    quantityInPiece: 40,
    totalQuantity: 40,
    buyingPricePerPiece: 1500,
    sellingPricePerPiece: 1800,
  });
  assert.equal(item.status, 201, JSON.stringify(item.body));
});

after(async () => {
  await service?.stop();
  await provider?.close();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/** The width and height a PNG file declares in its IHDR chunk. */
function pngSize(bytes) {
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

/** An <img> of the page as the web view has it: its address and whether it decoded. */
const imageState = (app, selector) =>
  app.session.execute(
    `const img = document.querySelector(arguments[0]);
     return img && { src: img.src, complete: img.complete,
                     width: img.naturalWidth, height: img.naturalHeight };`,
    selector,
  );

const CONTENT = "//*[contains(@class,'settings-content')]";
const RAIL = "//nav[@aria-label='Navigation']";

/** The payment method's row whose description line mentions `text`. */
const methodRow = (text) =>
  `//*[contains(@class,'payment-method-row')][.//*[contains(@class,'settings-row-description') and contains(., ${xpathString(text)})]]`;

/** Waits for the toast `message`; a timeout names the toasts seen meanwhile. */

async function openSettingsSection(app, section) {
  await app.click(section, {
    within: "//nav[contains(@class,'settings-nav')]",
  });
}

test('a branded receipt, the dark appearance and a resolved default bank account', async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  const app = await launchSignedOut({ dataHome, apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  // The logo is chosen from a file, previewed, and saved with the branding.
  await app.click('Settings', { within: RAIL });
  await app.waitForActiveTab('Settings');
  await app.waitForText('Document Branding', { within: CONTENT });
  const logoInput = await waitFor(
    async () => (await app.visible(`//input[@type='file' and @aria-label='Logo']`))[0],
    { what: 'the logo file field' },
  );
  await app.session.sendKeys(logoInput, LOGO);
  await waitFor(async () => (await imageState(app, 'img.settings-preview[alt=Logo]'))?.width > 0, {
    what: 'the chosen logo previewed',
  });
  const pos = new Pos(app);
  await pos.pressText('Save Changes', CONTENT);
  await app.waitForToast('Branding updated.');
  const profile = await as('GET', '/business/profile');
  assert.equal(profile.status, 200, JSON.stringify(profile.body));
  const storedLogo = (profile.body.data ?? profile.body).logo;
  assert.ok(storedLogo, `the profile keeps the logo: ${JSON.stringify(profile.body)}`);

  // The next sale's receipt shows the uploaded picture itself, decoded.
  const logoBytes = fs.readFileSync(LOGO);
  await pos.open();
  await pos.search('semovita');
  await pos.waitForProducts([ITEM]);
  await pos.add(ITEM, 'Piece');
  await pos.waitForTotal('₦1,800');
  await pos.walkIn();
  await pos.pay('CASH');
  await pos.checkout();
  const receiptLogo = `[role=dialog][aria-label=Receipt] .receipt-paper img[alt=Logo]`;
  const shown = await waitFor(
    async () => {
      const img = await imageState(app, receiptLogo);
      return img?.src.startsWith('data:') && img.complete && img.width > 0 ? img : null;
    },
    { what: 'the receipt logo as a decoded data: address' },
  );
  assert.equal(shown.src, `data:image/png;base64,${logoBytes.toString('base64')}`);
  assert.deepEqual({ width: shown.width, height: shown.height }, pngSize(logoBytes));
  assert.ok(
    !(await app.hasText('Upload your logo in Settings to use your custom receipt branding.', {
      within: RECEIPT,
    })),
  );
  await pos.closeReceipt();

  // Dark appearance and back: the whole document follows the switch.
  const theme = () => app.session.execute(`return document.documentElement.dataset.theme;`);
  await app.click('Settings', { within: RAIL });
  await app.waitForActiveTab('Settings');
  await openSettingsSection(app, 'Appearance');
  assert.equal(await theme(), 'light');
  for (const expected of ['dark', 'light']) {
    await app.clickLabelled('Dark Mode');
    await waitFor(async () => (await theme()) === expected, {
      what: `the ${expected} theme`,
    });
    const checked = await app.session.execute(
      `return document.querySelector('[role=switch][aria-label="Dark Mode"]').getAttribute('aria-checked');`,
    );
    assert.equal(checked, String(expected === 'dark'));
  }

  // A default method already exists; the bank account added here takes its place.
  const cash = await as('POST', '/business-payment-methods', {
    type: 'custom',
    currency: 'NGN',
    fields: { instruction: COUNTER },
    isDefault: true,
  });
  assert.ok(cash.status === 200 || cash.status === 201, JSON.stringify(cash.body));
  await openSettingsSection(app, 'Payment Methods');
  await app.waitForText('Default', { within: methodRow(COUNTER) });
  await pos.pressText('+ Add Method', CONTENT);
  await app.waitForText('Add Payment Method');
  await app.session.click(
    await app.session.findElement(
      'xpath',
      `//select[@aria-label='Kind']/option[@value='nigerian_bank']`,
    ),
  );
  const bankOption = await waitFor(
    async () =>
      (
        await app.session.findElements(
          'xpath',
          `//select[@aria-label='Bank']/option[@value=${xpathString(ACCOUNT.bankCode)}]`,
        )
      )[0],
    { what: 'the bank list' },
  );
  const bankName = await app.session.elementText(bankOption);
  await app.session.click(bankOption);
  await app.session.sendKeys(
    await app.inputByPlaceholder('10-digit Account Number'),
    ACCOUNT.number,
  );
  await app.waitForText(`Account Name: ${ACCOUNT.name}`);
  assert.deepEqual(
    provider.lookups.map((l) => [l.path, l.bank, l.number, l.auth]),
    [['/resolve', ACCOUNT.bankCode, ACCOUNT.number, `Bearer ${LOOKUP_SECRET}`]],
  );
  await pos.pressText('Save', "//form[contains(@class,'settings-form')]");
  await app.waitForToast('Payment method added.');
  const bankRow = methodRow(ACCOUNT.number);
  await app.waitForText(`${bankName} · ${ACCOUNT.number} · ${ACCOUNT.name} (NGN)`, {
    within: bankRow,
  });
  await pos.pressText('Set Default', bankRow);
  await app.waitForToast('Default updated.');
  await app.waitForText('Default', { within: bankRow });
  await app.waitForText('Set Default', { within: methodRow(COUNTER) });

  const methods = await as('GET', '/business-payment-methods');
  const list = methods.body.data ?? methods.body;
  assert.deepEqual(
    list
      .map((m) => [
        m.type,
        m.fields?.accountNumber ?? null,
        m.fields?.accountName ?? null,
        m.isDefault,
      ])
      .sort(),
    [
      ['custom', null, null, false],
      ['nigerian_bank', ACCOUNT.number, ACCOUNT.name, true],
    ],
  );
});
