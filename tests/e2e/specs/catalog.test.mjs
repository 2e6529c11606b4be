// Categories and the catalogue on the real host: an owner with 25 categories
// adds one more, finds a category that sits on the second page by searching
// (the service filters every page), prices a tailoring service in dollars on
// the Catalog page, then deletes the new category and sees its stock item
// left uncategorised on the Inventory page.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchSignedOut } from "../lib/app.js";
import { openShop } from "../lib/shop.js";
import {
  waitFor,
  xpathString,
} from "../lib/index.js";

const OWNER = {
  name: "Bisi Alade",
  email: `bisi.${process.pid}@alade-fabrics.ng`,
  password: "Yaba#Fabric3",
};
const DIALOG = "//*[@role='dialog']";
const NEW_CATEGORY = "Lace and Ankara";
const ITEM = "Ankara bale 6 yards";
const SERVICE = "Bridal fitting";

let shop;
let service;
let branchId;

const as = (method, route, body) => shop.as(method, route, body);

before(async () => {
  shop = await openShop({
    businessName: "Alade Fabrics",
    shopEmail: `shop.${process.pid}@alade-fabrics.ng`,
    owner: OWNER,
  });
  service = shop.service;
  branchId = shop.branch._id;
  // "Aisle 01" to "Aisle 25": the list is by name, so 21 to 25 are on page 2.
  for (let i = 1; i <= 25; i++) {
    const made = await as("POST", "/categories/business", {
      name: `Aisle ${String(i).padStart(2, "0")}`,
    });
    assert.equal(made.status, 201, JSON.stringify(made.body));
  }
});

after(() => shop?.close());

/** Replaces the text of the input with `placeholder` (inside `within`). */
async function typeInto(app, placeholder, value, within = DIALOG) {
  const input = await waitFor(
    async () =>
      (
        await app.visible(
          `${within}//*[(self::input or self::textarea) and @placeholder=${xpathString(placeholder)}]`,
        )
      )[0],
    { what: `the field "${placeholder}"` },
  );
  await app.session.command("POST", `/element/${input}/clear`, {});
  if (value) await app.session.sendKeys(input, value);
  return input;
}


/** Opens a rail entry inside its group, unfolding the group first if needed. */
const openFromRail = (app, groupLabel, label, title) =>
  app.openFromRail(label, groupLabel, title);

const tableRow = (name) =>
  `//table//tr[td[1][normalize-space(.)=${xpathString(name)}]]`;

async function rowText(app, name) {
  const row = await waitFor(
    async () => (await app.visible(tableRow(name)))[0],
    {
      what: `the row of ${name}`,
    },
  );
  return app.session.elementText(row);
}

test("categories searched on every page, a dollar-priced service, a deleted category's item uncategorised", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  // A new category from the page.
  await openFromRail(app, "Inventory", "Categories", "Categories");
  await app.waitForText("Category Management");
  await app.waitForText("Aisle 01");
  assert.equal(await app.hasText("Aisle 23"), false);
  await app.click("+ Add Category");
  await app.waitForText("Add New Category");
  await typeInto(app, "Category Name", NEW_CATEGORY);
  await typeInto(app, "Description (optional)", "Fabrics by the yard");
  await app.click("Save Category", { within: DIALOG });
  await app.waitForToast("Category created.");
  await app.waitForTextGone("Add New Category");
  const listed = await as("GET", "/categories/business");
  // Without paging the service answers a plain list.
  const made = listed.body.find((c) => c.name === NEW_CATEGORY);
  assert.ok(made, JSON.stringify(listed.body));
  assert.notEqual(made.isActive, false);

  // A category on page 2 found by the service's search.
  const search = await typeInto(app, "Search categories…", "aisle 23", "");
  await app.waitForText("Aisle 23");
  await app.waitForTextGone("Aisle 01");
  assert.match(await app.activePageText(), /Showing 1–1 of 1 categories/);

  // A stock item in the new category (through the service).
  const item = await as("POST", "/inventory", {
    name: ITEM,
    category: made._id,
    branchId,
    totalQuantity: 8,
    sellingPricePerPiece: 18000,
  });
  assert.equal(item.status, 201, JSON.stringify(item.body));

  // A service priced in dollars on the Catalog page.
  await openFromRail(app, "Sales", "Catalog", "Catalog");
  await app.waitForText("No catalog items found. Add one!");
  await app.click("+ Add Item");
  await app.waitForText("Add Catalog Item");
  await typeInto(app, "Name", SERVICE);
  await app.click("Service", { within: DIALOG });
  await typeInto(app, "Price", "1250.5");
  await typeInto(app, "Unit (e.g. piece, hour)", "session");
  await typeInto(app, "Currency", "usd");
  // The field turns what is typed to capitals as it goes.
  assert.equal(
    await app.session.execute(
      `return document.querySelector('[role=dialog] input[placeholder="Currency"]').value`,
    ),
    "USD",
  );
  await app.click("Save Item", { within: DIALOG });
  await app.waitForToast("Catalog item created.");
  await app.waitForTextGone("Add Catalog Item");
  assert.match(await rowText(app, SERVICE), /USD 1,250\.5/);
  const held = (await as("GET", "/catalog")).body.data;
  assert.equal(held.length, 1);
  assert.deepEqual(
    [held[0].name, held[0].type, held[0].price, held[0].unit, held[0].currency],
    [SERVICE, "service", 1250.5, "session", "USD"],
  );

  // The new category deleted: its item is left uncategorised.
  await app.dismissToasts();
  await app.click("Categories", { within: "//*[@role='tablist']" });
  await app.waitForActiveTab("Categories");
  await app.session.command("POST", `/element/${search}/clear`, {});
  await app.session.sendKeys(search, "ankara");
  await app.waitForText(NEW_CATEGORY);
  await app.click("Delete", { within: tableRow(NEW_CATEGORY) });
  await app.waitForText(
    `Delete "${NEW_CATEGORY}"? Items using this category will be uncategorized.`,
  );
  await app.click("Delete", { within: DIALOG });
  await app.waitForToast("Category deleted.");
  await app.waitForText("No categories found. Add one!");
  const stored = await as(
    "GET",
    `/inventory?search=${encodeURIComponent(ITEM)}`,
  );
  assert.equal(stored.body.data[0].category || "", "");

  await openFromRail(app, "Inventory", "Stock List", "Inventory");
  const itemRow = `//tr[.//*[contains(@class,'inv-item-name') and normalize-space(.)=${xpathString(ITEM)}]]`;
  await app.waitForText("Uncategorized", { within: itemRow });
});
