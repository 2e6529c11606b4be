// Expiring stock on the real host: an owner gives an item a batch number and
// an expiry date five days off in the item form of the Inventory page, finds it
// on Expiry Management under "Expiring in 1 Week" (an item good for weeks is
// not listed there), and writes its stock off.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchSignedOut } from "../lib/app.js";
import { openShop } from "../lib/shop.js";
import {
  waitFor,
  xpathString,
} from "../lib/index.js";

const OWNER = {
  name: "Chidi Eze",
  email: `chidi.${process.pid}@eze-dairy.ng`,
  password: "Enugu#Dairy4",
};
const DIALOG = "//*[@role='dialog']";
const YOGHURT = "Fresh Yoghurt 1L";
const CHEESE = "Wara Cheese 250g";
const BATCH = "LOT-2291";

let shop;
let service;
let yoghurtId;

const as = (method, route, body) => shop.as(method, route, body);

/** The business's day (Lagos, UTC+1) `days` from now, as YYYY-MM-DD. */
function lagosDay(days) {
  const lagos = new Date(Date.now() + 60 * 60 * 1000);
  lagos.setUTCDate(lagos.getUTCDate() + days);
  return lagos.toISOString().slice(0, 10);
}

before(async () => {
  shop = await openShop({
    businessName: "Eze Dairy Stores",
    shopEmail: `shop.${process.pid}@eze-dairy.ng`,
    owner: OWNER,
  });
  service = shop.service;
  const branchId = shop.branch._id;
  const category = await as("POST", "/categories/business", { name: "Dairy" });
  assert.equal(category.status, 201, JSON.stringify(category.body));
  const categoryId = (await as("GET", "/categories/business")).body.find(
    (c) => c.name === "Dairy",
  )._id;
  const item = (name, extra) =>
    as("POST", "/inventory", {
      name,
      branchId,
      category: categoryId,
      totalQuantity: 24,
      quantityInPiece: 24,
      buyingPricePerPiece: 1500,
      sellingPricePerPiece: 1900,
      ...extra,
    });
  const yoghurt = await item(YOGHURT, {});
  assert.equal(yoghurt.status, 201, JSON.stringify(yoghurt.body));
  yoghurtId = yoghurt.body.data._id;
  const cheese = await item(CHEESE, { batchNumber: "W-7", expiryDate: lagosDay(40) });
  assert.equal(cheese.status, 201, JSON.stringify(cheese.body));
});

after(() => shop?.close());


/** Opens a rail entry inside its group, unfolding the group first if needed. */
const openFromRail = (app, groupLabel, label, title) =>
  app.openFromRail(label, groupLabel, title);

/** Replaces the text of the dialog's field named `name`. */
async function type(app, name, value) {
  const field = await waitFor(
    async () =>
      (await app.visible(`${DIALOG}//*[@name=${xpathString(name)}]`))[0],
    { what: `a field named ${name} in the dialog` },
  );
  await app.session.command("POST", `/element/${field}/clear`, {});
  await app.session.sendKeys(field, String(value));
}

/**
 * Sets the dialog's date field as the date picker does: the value is chosen
 * whole and an input event follows (keys typed into a date field depend on
 * the locale's order of day, month and year).
 */
async function pickDate(app, name, day) {
  await waitFor(
    () =>
      app.session.execute(
        `const input = document.querySelector('[role=dialog] input[name="' + arguments[0] + '"]');
         if (!input) return false;
         const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
         set.call(input, arguments[1]);
         input.dispatchEvent(new Event('input', { bubbles: true }));
         return input.value === arguments[1];`,
        name,
        day,
      ),
    { what: `the date ${day} in ${name}` },
  );
}

async function fieldValue(app, name) {
  const [field] = await app.visible(`${DIALOG}//*[@name=${xpathString(name)}]`);
  return app.session.command("GET", `/element/${field}/property/value`);
}

const inventoryRow = (name) =>
  `//tr[.//*[contains(@class,'inv-item-name') and normalize-space(.)=${xpathString(name)}]]`;
const expiryRow = (name) =>
  `//tr[.//*[contains(@class,'exp-name') and normalize-space(.)=${xpathString(name)}]]`;

async function cellsOf(app, rowXpath) {
  const row = await waitFor(async () => (await app.visible(rowXpath))[0], {
    what: `the row ${rowXpath}`,
  });
  return app.session.execute(
    `return [...arguments[0].cells].map((c) => c.innerText.trim())`,
    { "element-6066-11e4-a52e-4f735466cecf": row },
  );
}

test("an item given an expiry date in the item form is found expiring within a week and written off", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  // The batch and the expiry date, typed into the item form.
  const expiry = lagosDay(5);
  await openFromRail(app, "Inventory", "Stock List", "Inventory");
  await waitFor(async () => (await app.visible(inventoryRow(YOGHURT)))[0], {
    what: `the row of ${YOGHURT}`,
  });
  await app.dismissToasts();
  await app.click("Edit", { within: inventoryRow(YOGHURT) });
  await app.waitForText("Edit Item");
  await type(app, "batchNumber", BATCH);
  await pickDate(app, "expiryDate", expiry);
  await app.click("Save Item");
  await app.waitForToast("Item updated.");
  await app.waitForTextGone("Edit Item");
  const stored = (await as("GET", `/inventory/${yoghurtId}/details`)).body.data;
  assert.equal(stored.batchNumber, BATCH);
  assert.equal(stored.expiryDate, expiry);
  assert.equal(stored.daysRemaining, 5);

  // Opened again, the form shows what was stored.
  await app.dismissToasts();
  await app.click("Edit", { within: inventoryRow(YOGHURT) });
  await app.waitForText("Edit Item");
  assert.equal(await fieldValue(app, "batchNumber"), BATCH);
  assert.equal(await fieldValue(app, "expiryDate"), expiry);
  await app.click("Cancel", { within: DIALOG });
  await app.waitForTextGone("Edit Item");

  // On the expiry page: both items are watched, only the yoghurt within a week.
  await openFromRail(app, "Inventory", "Expiry Management", "Expiry Management");
  await app.waitForText(CHEESE);
  await app.waitForText("Total Monitored");
  await app.click("Expiring in 1 Week", { within: "//*[contains(@class,'exp-cards')]" });
  await app.waitForTextGone(CHEESE);
  const cells = await cellsOf(app, expiryRow(YOGHURT));
  assert.equal(cells[0].split("\n")[0], YOGHURT);
  assert.equal(cells[2], BATCH);
  assert.equal(cells[4], "5d");
  assert.equal(cells[5], "24");
  assert.match(cells[7], /^Expiring Soon$/i); // badges are drawn in capitals
  const [weekCard] = await app.visible(
    "//button[contains(@class,'exp-card') and .//*[normalize-space(.)='Expiring in 1 Week']]",
  );
  assert.equal(
    await app.session.command("GET", `/element/${weekCard}/attribute/aria-pressed`),
    "true",
  );
  assert.match(await app.session.elementText(weekCard), /\b1\b/);

  // Written off after confirming.
  await app.dismissToasts();
  await app.click("Mark as Removed", { within: expiryRow(YOGHURT) });
  await app.waitForText(
    "This will reset stock for Fresh Yoghurt 1L to 0 (expired/write-off). This cannot be undone.",
  );
  await app.click("Confirm Removal", { within: DIALOG });
  await app.waitForToast("Item marked as removed from stock.");
  await app.waitForTextGone("Confirm Removal");
  await waitFor(async () => (await cellsOf(app, expiryRow(YOGHURT)))[5] === "0", {
    what: "the stock shown as 0",
  });
  const after = (await as("GET", `/inventory/${yoghurtId}/details`)).body.data;
  assert.equal(after.totalQuantity, 0);
  const history = (await as("GET", `/inventory/${yoghurtId}/history`)).body.data;
  assert.equal(history.length, 1);
  assert.equal(history[0].adjustmentType, "reset");
  assert.equal(history[0].reason, "Marked as removed (expired)");
  assert.equal(history[0].previousQuantity, 24);
  assert.equal(history[0].updatedQuantity, 0);
});
