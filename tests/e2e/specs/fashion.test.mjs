// A tailor's day on the real host, for a business registered as a fashion
// business: fabric sold by the yard and a ready-wear item are added to the
// fashion stock; a client is added with their measurements; an order for
// that client moves from "Order Received" to "Ready for Pickup"; 2.5 yards and
// the ready-wear item are sold on part payment, which the sales history and
// the debts then hold. Then, with the service gone, an order moves one stage
// and one item is sold; back online, both are sent once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { callService } from "../lib/accounts.js";
import { launchSignedOut } from "../lib/app.js";
import { startService, waitFor, xpathString } from "../lib/index.js";
import { openShop } from "../lib/shop.js";

const OWNER = {
  name: "Amaka Nwosu",
  email: `amaka.${process.pid}@nwosu-couture.ng`,
  password: "Onitsha#Lace7",
};
const DIALOG = "//*[@role='dialog']";
const FABRIC = "Ankara Wax Print";
const KAFTAN = "Senator Kaftan";
const CLIENT = "Chinedu Okafor";

let shop;
let service;

const as = (method, route, body) =>
  callService(service, method, route, { token: shop.token, body });

before(async () => {
  shop = await openShop({
    businessName: "Nwosu Couture",
    shopEmail: `shop.${process.pid}@nwosu-couture.ng`,
    owner: OWNER,
    businessType: "FASHION",
  });
  service = shop.service;
});

after(async () => {
  if (service !== shop?.service) await service?.stop();
  await shop?.close();
});

/** Replaces the text of the dialog's field named `name`. */
async function type(app, name, value, within = DIALOG) {
  const field = await waitFor(
    async () =>
      (await app.visible(`${within}//*[@name=${xpathString(name)}]`))[0],
    { what: `a field named ${name}` },
  );
  await app.session.command("POST", `/element/${field}/clear`, {});
  await app.session.sendKeys(field, String(value));
}

/** Replaces the text of the field with `placeholder` (the n-th such field). */
async function typeByPlaceholder(app, placeholder, value, nth = 0) {
  const field = await waitFor(
    async () =>
      (
        await app.visible(
          `//*[(self::input or self::textarea) and @placeholder=${xpathString(placeholder)}]`,
        )
      )[nth],
    { what: `the field "${placeholder}" #${nth + 1}` },
  );
  await app.session.command("POST", `/element/${field}/clear`, {});
  await app.session.sendKeys(field, String(value));
}

/** Chooses the option shown as `optionText` in the select matching `css`. */
async function choose(app, css, optionText) {
  await waitFor(
    () =>
      app.session.execute(
        `const select = [...document.querySelectorAll(arguments[0])]
           .find((s) => s.offsetParent !== null);
         const option = select && [...select.options].find((o) => o.text.trim() === arguments[1]);
         if (!option) return false;
         select.value = option.value;
         select.dispatchEvent(new Event('change', { bubbles: true }));
         return true;`,
        css,
        optionText,
      ),
    { what: `the option ${optionText} of ${css}` },
  );
}

/** The shown status of an order's card. */
function shownStatus(app, orderNumber) {
  return app.session.execute(
    `const s = document.querySelector('select[aria-label="Status of order ' + arguments[0] + '"]');
     return s ? s.options[s.selectedIndex].text : null;`,
    orderNumber,
  );
}

async function moveOrder(app, orderNumber, label) {
  await choose(
    app,
    `select[aria-label="Status of order ${orderNumber}"]`,
    label,
  );
  await waitFor(async () => (await shownStatus(app, orderNumber)) === label, {
    what: `order ${orderNumber} shown as ${label}`,
  });
}

const stockRow = (name) =>
  `//table//tr[td[1][normalize-space(.)=${xpathString(name)}]]`;

async function stockOf(name) {
  const r = await as("GET", "/fashion/inventory");
  assert.equal(r.status, 200, JSON.stringify(r.body));
  return r.body.data.find((i) => i.name === name)?.quantity;
}

/** Presses a cart line's "+" (or "-") `times` times. */
async function step(app, name, sign, times) {
  const line = `//*[contains(@class,'fpos-line')][.//*[normalize-space(.)=${xpathString(name)}]]`;
  for (let i = 0; i < times; i++) {
    const [button] = await app.visible(
      `${line}//button[normalize-space(.)=${xpathString(sign)}]`,
    );
    assert.ok(button, `the ${sign} button of ${name}`);
    await app.press(button);
  }
}

async function pickCard(app, name) {
  const card = await waitFor(
    async () =>
      (
        await app.visible(
          `//button[.//*[normalize-space(.)=${xpathString(name)}]]`,
        )
      )[0],
    { what: `the card of ${name}` },
  );
  await app.press(card);
}

test("a tailor's stock, client, order and part-paid sale, then an order move and a sale offline", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  // A fashion business's rail holds its own checkout.
  await app.waitForText("Fashion POS", { within: "//nav" });

  // Stock: fabric by the yard and a ready-wear item.
  // The fashion pages' tabs are titled by their ids.
  await app.openFromRail(
    "Fashion Inventory",
    "Inventory & Stock",
    "fashion_inventory",
  );
  await app.waitForText("No fashion inventory items found");
  for (const item of [
    [FABRIC, "Fabric", "yards", "10", "1500", "2500"],
    [KAFTAN, "Ready-wear", "pieces", "3", "12000", "20000"],
  ]) {
    await app.click("Add Item");
    await app.waitForText("Add Item", { within: DIALOG });
    await type(app, "name", item[0]);
    await choose(app, "[role=dialog] select[name=category]", item[1]);
    await type(app, "unit", item[2]);
    await type(app, "quantity", item[3]);
    await type(app, "buyingPrice", item[4]);
    await type(app, "sellingPrice", item[5]);
    await app.click("Save", { within: DIALOG });
    await app.waitForToast("Item added.");
    await waitFor(async () => (await app.visible(stockRow(item[0])))[0], {
      what: `the row of ${item[0]}`,
    });
  }
  assert.equal(await stockOf(FABRIC), 10);

  // A client with their measurements.
  await app.openFromRail(
    "Customers",
    "Tailoring & Orders",
    "fashion_customers",
  );
  await app.click("Add Client");
  await type(app, "name", CLIENT);
  await type(app, "phone", "08031234567");
  await typeByPlaceholder(app, "Set name (e.g. Kaftan)", "Agbada");
  await typeByPlaceholder(app, "Measurement (e.g. Chest)", "chest");
  await typeByPlaceholder(app, "Value", "42");
  await app.click("Add Measurement", { within: DIALOG });
  await typeByPlaceholder(app, "Measurement (e.g. Chest)", "sleeve_length", 1);
  await typeByPlaceholder(app, "Value", "25.5", 1);
  await app.click("Save Client", { within: DIALOG });
  await app.waitForTextGone("Save Client");
  await app.click(CLIENT);
  await app.waitForText(`Body Measurements — ${CLIENT}`);
  await app.waitForText("Sleeve Length");
  await app.waitForText("25.5 in");

  // An order for that client, moved stage by stage to "Ready for Pickup".
  await app.openFromRail(
    "Orders Kanban",
    "Tailoring & Orders",
    "fashion_orders",
  );
  await app.waitForText("No tailoring orders found");
  await app.click("New Order");
  await choose(
    app,
    "[role=dialog] select[name=customerId]",
    `${CLIENT} (08031234567)`,
  );
  await type(app, "description", "Agbada for a wedding, royal blue");
  await type(app, "totalAmount", "45000");
  await type(app, "deposit", "20000");
  await app.click("Save Order", { within: DIALOG });
  await app.waitForText("Order #ORD-0001");
  await app.waitForText(`Customer: ${CLIENT}`);
  for (const label of [
    "Measurement Taken",
    "Cutting",
    "Sewing",
    "Finishing",
    "Ready for Pickup",
  ]) {
    await moveOrder(app, "ORD-0001", label);
  }
  const orders = (await as("GET", "/fashion/orders")).body.data;
  assert.deepEqual(
    orders.map((o) => [o.orderNumber, o.status, o.customerId?.name]),
    [["ORD-0001", "ready_for_pickup", CLIENT]],
  );

  // 2.5 yards and the kaftan on part payment.
  await app.openFromRail("Fashion POS", "Sales", "fashion_pos");
  await pickCard(app, FABRIC);
  await step(app, FABRIC, "+", 6);
  await app.waitForText("2.5 yards");
  await pickCard(app, KAFTAN);
  await choose(app, "select[aria-label='Payment method']", "Partial Payment");
  await typeByPlaceholder(app, "Amount received now ₦", "10000");
  await app.waitForText("Balance due: ₦16,250");
  await app.click("Pay ₦26,250");
  await app.waitForText("Cart is empty");
  await waitFor(async () => (await stockOf(FABRIC)) === 7.5, {
    what: "the fabric's stock to fall by 2.5 yards",
  });
  assert.equal(await stockOf(KAFTAN), 2);
  const sales = (await as("GET", "/sales?limit=50&page=1")).body.data;
  assert.equal(sales.length, 1);
  assert.equal(sales[0].totalAmount, 26250);
  const debts = (await as("GET", "/debts?type=RECEIVABLE")).body.data;
  assert.deepEqual(
    debts.map((d) => [d.amount, d.remainingAmount ?? d.remaining]),
    [[26250, 16250]],
  );
  await app.openFromRail("Sales History", "Sales", "fashion_sales");
  await app.waitForText(String(sales[0].invoiceNo));
  await app.waitForText("₦26,250");

  // Without the service: one stage forward and one kaftan sold, both queued.
  await app.openFromRail(
    "Orders Kanban",
    "Tailoring & Orders",
    "fashion_orders",
  );
  await app.waitForText("Order #ORD-0001");
  await service.stop();
  await moveOrder(app, "ORD-0001", "Delivered");
  await app.waitForToast(
    "No connection — change saved and will sync automatically.",
  );
  await app.openFromRail("Fashion POS", "Sales", "fashion_pos");
  await pickCard(app, KAFTAN);
  await app.click("Pay ₦20,000");
  await app.waitForText("Cart is empty");

  service = await startService({ dataDir: shop.dataDir, port: service.port });
  await app.session.execute(`window.dispatchEvent(new Event('online'))`);
  await app.waitForText("All Synced", { timeout: 60000 });
  const after = (await as("GET", "/fashion/orders")).body.data;
  assert.deepEqual(
    after.map((o) => [o.orderNumber, o.status]),
    [["ORD-0001", "delivered"]],
  );
  const held = (await as("GET", "/sales?limit=50&page=1")).body.data;
  assert.deepEqual(held.map((s) => s.totalAmount).sort(), [20000, 26250]);
  assert.equal(await stockOf(KAFTAN), 1);
  const moves = (
    await as("GET", "/audit-logs?limit=100&page=1")
  ).body.data.filter((e) => /STATUS/.test(e.action));
  assert.equal(moves.length, 6, JSON.stringify(moves.map((e) => e.action)));
});
