// The checkout as a cashier uses it at the counter, in the real window at a
// small and a wide-but-low size: the cart, its total and "CHECKOUT & PRINT"
// are on screen beside the products without scrolling; a three-item cash
// sale is rung up with the scanner and the keyboard alone (no mouse) and
// shows the change due on the cart and the receipt; the ribbon's "New Sale"
// empties the cart after asking. Screenshots of the checkout and the receipt
// are kept in the output folder (MERCAVOLT_E2E_OUTPUT, else a folder under
// the system's temporary folder) for a person to look at.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { KEYS as DRIVER_KEYS, launchSignedOut } from '../lib/app.js';
import { removeDir, startService, tempDir, waitFor } from '../lib/index.js';
import { Pos, RECEIPT } from '../lib/pos.js';

const KEYS = { ...DRIVER_KEYS, up: '\uE013' };

const OUTPUT = path.join(
  process.env.MERCAVOLT_E2E_OUTPUT ?? path.join(os.tmpdir(), 'mercavolt-e2e-output'),
  'counter',
);

const OWNER = {
  name: 'Chidi Eze',
  email: `chidi.${process.pid}@eze-mart.ng`,
  password: 'Onitsha#Main7',
};
const CASHIER = {
  name: 'Amaka Obi',
  email: `amaka.${process.pid}@eze-mart.ng`,
  password: 'Till#Counter3',
};

// Three things a shopper brings to the counter; the biscuits are sold by the
// carton too, and a scan of them adds one packet.
const ITEMS = [
  {
    name: 'Golden Penny Spaghetti 500g',
    barcode: '6154000120017',
    quantityInPiece: 40,
    totalQuantity: 40,
    buyingPricePerPiece: 1200,
    sellingPricePerPiece: 1500,
  },
  {
    name: 'Peak Milk Sachet 16g',
    barcode: '6151100009876',
    quantityInPiece: 200,
    totalQuantity: 200,
    buyingPricePerPiece: 500,
    sellingPricePerPiece: 650,
  },
  {
    name: 'Gala Sausage Roll',
    barcode: '6150000543219',
    itemsPerCarton: 24,
    quantityInCarton: 5,
    quantityInPiece: 10,
    totalQuantity: 130,
    buyingPricePerCarton: 3600,
    sellingPricePerCarton: 4500,
    buyingPricePerPiece: 150,
    sellingPricePerPiece: 200,
  },
];
// 1,500 + 650 + 200; Arrow Up in the cash field offers ₦2,500 first.
const TOTAL = '₦2,350';
const CHANGE = '₦150';

const SIZES = [
  { width: 800, height: 600 },
  { width: 1366, height: 700 },
];

let service;
let serviceDir;

before(async () => {
  fs.mkdirSync(OUTPUT, { recursive: true });
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir });
  await registerBusiness(service, {
    businessName: 'Eze Mart',
    businessEmail: `shop.${process.pid}@eze-mart.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  const token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const as = (method, route, body) => callService(service, method, route, { token, body });

  const branchId = (await as('GET', '/branches')).body.data[0]._id;
  await as('POST', '/categories/business', { name: 'Groceries' });
  for (const item of ITEMS) {
    const reply = await as('POST', '/inventory', {
      ...item,
      category: 'Groceries',
      barcodeSource: 'MANUFACTURER',
      branchId,
    });
    assert.equal(reply.status, 201, JSON.stringify(reply.body));
  }
  const staff = await as('POST', '/users', {
    name: CASHIER.name,
    email: CASHIER.email,
    phone: '+234 803 555 0177',
    role: 'SHOP_ATTENDANT',
    branchId,
  });
  assert.equal(staff.status, 201, JSON.stringify(staff.body));
  const granted = await as('PATCH', `/users/${staff.body.data._id}/permissions`, {
    permissions: { create_sales: true, view_sales_history: true },
  });
  assert.equal(granted.status, 200, JSON.stringify(granted.body));
  await activateAccount(service, CASHIER.email, CASHIER.password);
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/**
 * Sends keys to whatever has the focus, as a keyboard or a scanner does: no
 * element is named and nothing is clicked. The driver sends them back to back,
 * faster than any person types.
 */
async function pressKeys(session, keys) {
  const actions = [...keys].flatMap((value) => [
    { type: 'keyDown', value },
    { type: 'keyUp', value },
  ]);
  await session.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await session.command('DELETE', '/actions');
}

/** A scanner reading `code`: its characters in a burst, then Enter. */
const scan = (session, code) => pressKeys(session, `${code}${KEYS.enter}`);

async function resizeTo(session, { width, height }) {
  await session.command('POST', '/window/rect', { width, height });
  return waitFor(
    async () => {
      const rect = await session.command('GET', '/window/rect');
      return rect.width === width && rect.height === height && rect;
    },
    { what: `the window to be ${width}×${height}` },
  );
}

/** Where the cart's parts lie against the viewport, and whether anything is scrolled. */
function cartPlacement(session) {
  return session.execute(`
    const box = (sel) => {
      const el = document.querySelector(sel);
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
    };
    let scrolled = document.scrollingElement.scrollTop;
    for (const el of document.querySelectorAll('*')) scrolled += el.scrollTop;
    return {
      viewport: { width: window.innerWidth, height: window.innerHeight },
      scrolled,
      products: box('.pos-products'),
      cart: box('.pos-cart'),
      total: box('.pos-total'),
      button: box('.pos-checkout-btn'),
    };`);
}

function assertInView(placement, name, size) {
  const r = placement[name];
  const { width, height } = placement.viewport;
  const where = `${name} at ${JSON.stringify(r)} in a ${width}×${height} view (${size})`;
  assert.ok(r, `${name} is on the page`);
  assert.ok(r.top >= 0 && r.left >= 0, where);
  assert.ok(r.bottom <= height && r.right <= width, where);
}

function focusedField(session) {
  return session.execute(
    `const el = document.activeElement;
     return el ? el.getAttribute('aria-label') ?? el.getAttribute('placeholder') ?? el.tagName : null;`,
  );
}

async function screenshot(session, name) {
  const png = await session.command('GET', '/screenshot');
  fs.writeFileSync(path.join(OUTPUT, `${name}.png`), Buffer.from(png, 'base64'));
}

test('a cashier sells by scanner and keyboard with the cart in view at 800×600 and 1366×700', async (t) => {
  const dataHome = tempDir('mercavolt-host-data-');
  t.after(() => removeDir(dataHome));
  const app = await launchSignedOut({ dataHome, apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  const { session } = app;
  await app.signIn(CASHIER.email, CASHIER.password);
  await app.waitForFrame();
  await app.waitForActiveTab('POS');
  await app.waitForText('Point of Sale');
  const pos = new Pos(app);
  t.diagnostic(`screenshots in ${OUTPUT}`);

  for (const size of SIZES) {
    const label = `${size.width}x${size.height}`;
    await t.test(`at ${label}`, async () => {
      await resizeTo(session, size);
      await app.waitForText(ITEMS[0].name);

      // Both columns, the cart's total and its button on screen, nothing scrolled.
      const empty = await waitFor(
        async () => {
          const p = await cartPlacement(session);
          return p.cart && p.products && p.cart.left >= p.products.right && p;
        },
        { what: `the cart beside the products at ${label}` },
      );
      for (const part of ['cart', 'total', 'button']) assertInView(empty, part, label);
      assert.equal(empty.scrolled, 0);

      // The barcode field is ready for the scanner without a click.
      await waitFor(async () => (await focusedField(session)) === 'Scan or enter barcode…', {
        what: 'the barcode field to have the focus',
      });
      for (const item of ITEMS) {
        await scan(session, item.barcode);
        await waitFor(
          async () => (await pos.cartLines()).some((line) => line.name === item.name),
          { what: `${item.name} in the cart` },
        );
      }
      await pos.waitForTotal(TOTAL);
      const lines = await pos.cartLines();
      assert.deepEqual(
        lines.map((l) => [l.name, l.quantity]),
        ITEMS.map((item) => [item.name, '1']),
      );
      assert.match(lines[2].sub, /piece/i, 'a scan of a carton-and-piece item adds a piece');

      // Three keys: Enter goes to the cash received, Arrow Up offers ₦2,500, Enter sells.
      await pressKeys(session, KEYS.enter);
      await waitFor(async () => (await focusedField(session)) === 'Cash received', {
        what: 'the cash received field to have the focus',
      });
      await pressKeys(session, KEYS.up);
      const change = await waitFor(
        () =>
          session.execute(
            `return document.querySelector('[data-testid=change-due]')?.textContent ?? null`,
          ),
        { what: 'the change due on the cart' },
      );
      assert.equal(change, CHANGE);
      const full = await cartPlacement(session);
      for (const part of ['cart', 'total', 'button']) assertInView(full, part, `${label}, full`);
      assert.equal(full.scrolled, 0);
      await screenshot(session, `checkout-${label}`);

      await pressKeys(session, KEYS.enter);
      await pos.waitForReceipt();
      // On the printed receipt, and above it where the cashier sees it without scrolling.
      const shown = await session.execute(`
        const banner = document.querySelector('[data-testid=receipt-change-banner]');
        const r = banner?.getBoundingClientRect();
        return {
          printed: document.querySelector('[data-testid=receipt-change-due]')?.textContent ?? null,
          banner: banner?.lastElementChild.textContent ?? null,
          inView: !!r && r.top >= 0 && r.bottom <= window.innerHeight,
        };`);
      assert.deepEqual(shown, { printed: CHANGE, banner: CHANGE, inView: true });
      assert.equal((await pos.receipt()).total, `TOTAL ${TOTAL}`);
      await screenshot(session, `receipt-${label}`);

      // Escape closes the receipt and the scanner can go on at once.
      await pressKeys(session, KEYS.escape);
      await waitFor(async () => (await app.visible(RECEIPT)).length === 0, {
        what: 'the receipt to close',
      });
      await waitFor(async () => (await focusedField(session)) === 'Scan or enter barcode…', {
        what: 'the barcode field to have the focus again',
      });
    });
  }

  await t.test('after a click on a product, a scan adds the scanned item only', async () => {
    await pos.add(ITEMS[2].name, 'Carton');
    await scan(session, ITEMS[0].barcode);
    await waitFor(async () => (await pos.cartLines()).length === 2, {
      what: 'the scanned item beside the clicked one',
    });
    assert.deepEqual(
      (await pos.cartLines()).map((l) => [l.name, l.quantity]),
      [
        [ITEMS[2].name, '1'],
        [ITEMS[0].name, '1'],
      ],
    );
  });

  await t.test('with the customer details open at 800×600 the button stays on screen', async () => {
    await resizeTo(session, SIZES[0]);
    await pos.walkIn({ name: 'Ifeoma Nnadi', phone: '08035550199' });
    const placement = await cartPlacement(session);
    for (const part of ['total', 'button']) assertInView(placement, part, 'details open');
  });

  await t.test('"New Sale" asks, then empties the cart', async () => {
    await pos.pressText('New Sale', '//*[contains(@class,"ribbon")]');
    await app.waitForText('Start a new sale?');
    await pos.pressText('Clear the cart');
    await app.waitForText('CART EMPTY');
    assert.deepEqual(await pos.cartLines(), []);
    assert.ok((await app.toasts()).includes('Cart cleared — ready for a new sale.'));
  });
});
