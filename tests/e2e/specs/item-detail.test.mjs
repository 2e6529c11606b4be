// One item's page on the real host: opened from the Inventory page's "View",
// it shows the item's facts, packaging and prices; after a stock adjustment
// made on the Inventory page, the reopened page lists it in the history and
// counts it.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchSignedOut } from "../lib/app.js";
import { openShop } from "../lib/shop.js";
import {
  waitFor,
  xpathString,
} from "../lib/index.js";

const OWNER = {
  name: "Halima Yusuf",
  email: `halima.${process.pid}@yusuf-drinks.ng`,
  password: "Kaduna#Drinks5",
};
const DIALOG = "//*[@role='dialog']";
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const ITEM = "Chivita 1L";
const CODE = "6151100012345";

let shop;
let service;
let branchName;

const as = (method, route, body) => shop.as(method, route, body);

before(async () => {
  shop = await openShop({
    businessName: "Yusuf Drinks",
    shopEmail: `shop.${process.pid}@yusuf-drinks.ng`,
    owner: OWNER,
  });
  service = shop.service;
  const branch = shop.branch;
  branchName = branch.branchName;
  await as("POST", "/categories/business", { name: "Juices" });
  const categoryId = (await as("GET", "/categories/business")).body.find(
    (c) => c.name === "Juices",
  )._id;
  // 2 cartons of 12 and 6 loose pieces: 30 in all.
  const made = await as("POST", "/inventory", {
    name: ITEM,
    branchId: branch._id,
    category: categoryId,
    size: "1L",
    totalQuantity: 30,
    quantityInCarton: 2,
    itemsPerCarton: 12,
    piecesPerCarton: 12,
    buyingPricePerCarton: 18000,
    sellingPricePerCarton: 21600,
    quantityInPiece: 6,
    buyingPricePerPiece: 1500,
    sellingPricePerPiece: 1800,
    barcode: CODE,
    barcodeSource: "MANUFACTURER",
  });
  assert.equal(made.status, 201, JSON.stringify(made.body));
});

after(() => shop?.close());


const inventoryRow = `//tr[.//*[contains(@class,'inv-item-name') and normalize-space(.)=${xpathString(ITEM)}]]`;

/** The cells of each body row of the table in the section headed `heading`. */
async function sectionRows(app, heading) {
  const [section] = await app.visible(
    `//section[.//h3[normalize-space(.)=${xpathString(heading)}]]`,
  );
  assert.ok(section, `the section ${heading}`);
  return app.session.execute(
    `return [...arguments[0].querySelectorAll('tbody tr')].map((tr) =>
       [...tr.cells].map((c) => c.innerText.trim()))`,
    { [ELEMENT]: section },
  );
}

/** The counters of the cards, by label (as written, not as the style capitalises it). */
function cards(app) {
  return app.session.execute(
    `return Object.fromEntries([...document.querySelectorAll('.itd-card')]
       .filter((c) => c.offsetParent !== null)
       .map((c) => [c.children[0].textContent.trim(), c.children[1].textContent.trim()]))`,
  );
}

async function openDetail(app) {
  await app.dismissToasts();
  await app.click("View", { within: inventoryRow });
  await app.waitForActiveTab(ITEM);
  await app.waitForText("Stock Adjustment History");
}

test("an item's page shows its facts and, reopened, the adjustment made on the Inventory page", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  await app.openFromRail("Stock List", "Inventory", "Inventory");
  await waitFor(async () => (await app.visible(inventoryRow))[0], {
    what: `the row of ${ITEM}`,
  });

  await openDetail(app);
  const [title] = await app.visible(`//h2[normalize-space(.)=${xpathString(ITEM)}]`);
  assert.ok(title, "the item's name as the page title");
  for (const text of [
    "Category: Juices",
    `Branch: ${branchName}`,
    "Size: 1L",
    `Barcode: ${CODE} (Manufacturer)`,
    "Packaging & Pricing",
    "No adjustments recorded for this item.",
  ]) {
    await app.waitForText(text);
  }
  assert.match(await app.activePageText(), /In Stock/i);
  assert.deepEqual(await cards(app), {
    "Total Stock": "30",
    "Total Adjustments": "0",
    "Total Increased": "0",
    "Total Decreased": "0",
  });
  assert.deepEqual(await sectionRows(app, "Packaging & Pricing"), [
    ["Carton", "2", "₦18,000", "₦21,600"],
    ["Piece", "6", "₦1,500", "₦1,800"],
  ]);

  // Back to the list; 4 pieces written off as damaged there.
  await app.click("Back");
  await app.waitForActiveTab("Inventory");
  await app.dismissToasts();
  await app.click("Adjust Stock", { within: inventoryRow });
  await app.waitForText(`Adjust Stock — ${ITEM}`);
  await app.click("Decrease", { within: DIALOG });
  const quantity = (await app.visible(`${DIALOG}//*[@name='quantity']`))[0];
  await app.session.command("POST", `/element/${quantity}/clear`, {});
  await app.session.sendKeys(quantity, "4");
  await app.click("Damaged/Expired goods", { within: DIALOG });
  const notes = (await app.visible(`${DIALOG}//*[@name='notes']`))[0];
  await app.session.sendKeys(notes, "Crate dropped");
  await app.waitForText("New stock will be: 26 pcs");
  await app.click("Apply Adjustment");
  await app.waitForToast("Stock adjusted.");

  // The page reads the item afresh when it is opened again (the close mark
  // shows on the active tab).
  await app.click(ITEM, { within: "//*[@role='tablist']" });
  await app.waitForActiveTab(ITEM);
  await app.clickLabelled(`Close ${ITEM}`);
  await app.waitForActiveTab("Inventory");
  await openDetail(app);
  await app.waitForText("Damaged/Expired goods — Crate dropped");
  const [entry] = await sectionRows(app, "Stock Adjustment History");
  assert.deepEqual(entry.slice(1), [
    "Decrease",
    "30",
    "26",
    "Damaged/Expired goods — Crate dropped",
    OWNER.name,
  ]);
  assert.ok(entry[0].length > 0 && entry[0] !== "—", entry[0]);
  assert.deepEqual(await cards(app), {
    "Total Stock": "26",
    "Total Adjustments": "1",
    "Total Increased": "0",
    "Total Decreased": "4",
  });
});
