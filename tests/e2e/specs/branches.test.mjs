// Branches on the real host: an owner adds a branch through the dialog and
// edits it, stocks it and sells from it through the service, then opens its
// detail page and goes through the five views (the details form saves, the
// items and sales views list what was seeded, the analytics show the
// service's revenue), and finally deletes a branch that holds nothing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchSignedOut } from "../lib/app.js";
import { openShop } from "../lib/shop.js";
import { waitFor, xpathString } from "../lib/index.js";

const OWNER = {
  name: "Ngozi Eze",
  email: `ngozi.${process.pid}@eze-provisions.ng`,
  password: "Onitsha#Main7",
};
const DIALOG = "//*[@role='dialog']";
// The row of view buttons of the detail page (the rail has a "Sales History" too).
const VIEWS = "//*[contains(@class,'br-views')]";
const NEW_BRANCH = "Yaba Market";
const EMPTY_BRANCH = "Ojota Kiosk";
const ITEM = "Golden Penny Semovita 1kg";
const CUSTOMER = "Chioma Obi";

let shop;
let service;

const as = (method, route, body) => shop.as(method, route, body);

before(async () => {
  shop = await openShop({
    businessName: "Eze Provisions",
    shopEmail: `shop.${process.pid}@eze-provisions.ng`,
    owner: OWNER,
  });
  service = shop.service;
  const empty = await as("POST", "/branches", {
    branchName: EMPTY_BRANCH,
    location: "Ojota",
  });
  assert.equal(empty.status, 201, JSON.stringify(empty.body));
});

after(() => shop?.close());

/** Grouped the English way, as the interface writes money. */
const naira = (n) =>
  `₦${Number(n ?? 0).toLocaleString("en", { maximumFractionDigits: 3 })}`;

/** Replaces the text of the input with `placeholder` (inside `within`). */
async function typeInto(app, placeholder, value, within = DIALOG) {
  const input = await waitFor(
    async () =>
      (
        await app.visible(
          `${within}//input[@placeholder=${xpathString(placeholder)}]`,
        )
      )[0],
    { what: `the field "${placeholder}"` },
  );
  await app.session.command("POST", `/element/${input}/clear`, {});
  if (value) await app.session.sendKeys(input, value);
  return input;
}

/** Opens an entry of the rail's management block. */
async function openFromRail(app, label, title) {
  await app.dismissToasts();
  await app.press(await app.waitForText(label, { within: "//nav" }));
  await app.waitForActiveTab(title);
}

const tableRow = (name) =>
  `//table//tr[td[1][normalize-space(.)=${xpathString(name)}]]`;

/** The text of each cell of the first displayed row `xpath` finds (as in the DOM, not as styled). */
async function cellsOf(app, xpath) {
  const row = await waitFor(async () => (await app.visible(xpath))[0], {
    what: `the row ${xpath}`,
  });
  return app.session.execute(
    "return [...arguments[0].cells].map((c) => c.textContent.trim())",
    { "element-6066-11e4-a52e-4f735466cecf": row },
  );
}

const rowCells = (app, name) => cellsOf(app, tableRow(name));

async function branchNamed(name) {
  const listed = await as("GET", "/branches");
  assert.equal(listed.status, 200, JSON.stringify(listed.body));
  return listed.body.data.find((b) => b.branchName === name);
}

/** Stocks one item in `branchId` and sells two of it there, through the service. */
async function stockAndSell(branchId) {
  const item = await as("POST", "/inventory", {
    name: ITEM,
    branchId,
    quantityInPiece: 30,
    totalQuantity: 30,
    buyingPricePerPiece: 1400,
    sellingPricePerPiece: 1750,
  });
  assert.equal(item.status, 201, JSON.stringify(item.body));
  const sale = await as("POST", "/sales", {
    items: [
      {
        itemId: item.body.data._id,
        quantity: 2,
        packageType: "piece",
        sellingPrice: 1750,
        discount: 0,
      },
    ],
    paymentMethod: "cash",
    amountPaid: 3500,
    isSplitPayment: false,
    branchId,
    customerName: CUSTOMER,
    customerPhone: "",
    customerEmail: "",
    globalDiscount: 0,
    customerType: "NORMAL",
    saveAsCustomer: false,
  });
  assert.equal(sale.status, 201, JSON.stringify(sale.body));
  return sale.body.data ?? sale.body;
}

test("an owner adds, edits, inspects and deletes branches", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  // The list, and a new branch through the dialog.
  await openFromRail(app, "Branches", "Branches");
  await app.waitForText("Branch Management");
  await app.waitForText(EMPTY_BRANCH);
  assert.deepEqual((await rowCells(app, EMPTY_BRANCH)).slice(0, 5), [
    EMPTY_BRANCH,
    "Ojota",
    "—",
    "—",
    "active",
  ]);
  await app.click("+ Add Branch");
  await app.waitForText("Add New Branch");
  await typeInto(app, "Branch Name", NEW_BRANCH);
  await typeInto(app, "Location", "Yaba");
  await typeInto(app, "Phone", "0803 555 0101");
  await app.click("Save Branch", { within: DIALOG });
  await app.waitForToast("Branch created.");
  await app.waitForTextGone("Add New Branch");
  assert.deepEqual((await rowCells(app, NEW_BRANCH)).slice(0, 5), [
    NEW_BRANCH,
    "Yaba",
    "0803 555 0101",
    "—",
    "active",
  ]);
  const made = await branchNamed(NEW_BRANCH);
  assert.ok(made, "the new branch is stored");
  assert.deepEqual(
    [made.location, made.phone, made.address, made.email],
    ["Yaba", "0803 555 0101", "", ""],
  );

  // Edited from its row.
  await app.dismissToasts();
  await app.click("Edit", { within: tableRow(NEW_BRANCH) });
  await app.waitForText("Edit Branch");
  await typeInto(app, "Email", "yaba@eze-provisions.ng");
  await app.click("Save Branch", { within: DIALOG });
  await app.waitForToast("Branch updated.");
  await app.waitForTextGone("Edit Branch");
  await waitFor(
    async () =>
      (await rowCells(app, NEW_BRANCH))[3] === "yaba@eze-provisions.ng",
    { what: "the edited e-mail in the row" },
  );
  assert.equal((await branchNamed(NEW_BRANCH)).email, "yaba@eze-provisions.ng");

  // Stock and a sale in the new branch, through the service.
  const sale = await stockAndSell(made._id);

  // The detail page, details view first.
  await app.dismissToasts();
  await app.click("View Details", { within: tableRow(NEW_BRANCH) });
  await app.waitForActiveTab(NEW_BRANCH);
  await app.waitForText("Save Changes");
  await app.fill("Address", "12 Herbert Macaulay Way");
  await app.click("Save Changes");
  await app.waitForToast("Branch updated.");
  assert.equal(
    (await branchNamed(NEW_BRANCH)).address,
    "12 Herbert Macaulay Way",
  );

  // Staff: the list or its empty text, whichever the service's staff make.
  await app.click("Branch Staff", { within: VIEWS });
  await waitFor(
    async () =>
      (await app.hasText("No staff assigned to this branch.")) ||
      (await app.hasText("Role")),
    { what: "the staff view" },
  );

  // Items: the item stocked there.
  await app.click("Branch Items", { within: VIEWS });
  await app.waitForText(ITEM);
  const stocked = await as("GET", `/inventory?branchId=${made._id}`);
  const onHand = stocked.body.data.find((i) => i.name === ITEM).totalQuantity;
  assert.deepEqual(await rowCells(app, ITEM), [ITEM, String(onHand), "₦1,750"]);
  await app.waitForText("Showing 1–1 of 1 items");

  // Sales: the sale made there.
  await app.click("Sales History", { within: VIEWS });
  await app.waitForText(CUSTOMER);
  const receipt =
    sale.invoiceNo ||
    String(sale._id ?? "")
      .slice(-8)
      .toUpperCase();
  const saleRow = `//table//tr[td[normalize-space(.)=${xpathString(CUSTOMER)}]]`;
  // Date, receipt, customer, payment, total.
  assert.deepEqual((await cellsOf(app, saleRow)).slice(1), [
    receipt,
    CUSTOMER,
    "Cash",
    "₦3,500",
  ]);

  // Analytics: the revenue the service reports for the branch.
  const metrics = await as("GET", `/branches/${made._id}/metrics`);
  assert.equal(metrics.status, 200, JSON.stringify(metrics.body));
  const summary = (metrics.body.data ?? metrics.body).summary ?? {};
  await app.click("Branch Analytics", { within: VIEWS });
  await app.waitForText("Total Revenue");
  const revenue = await app.session.execute(
    `const label = [...document.querySelectorAll('.stat-label')]
       .find((l) => l.textContent === 'Total Revenue' && l.getClientRects().length > 0);
     return label ? label.nextElementSibling.textContent : null;`,
  );
  assert.equal(revenue, naira(summary.totalRevenue));
  await app.waitForText("Weekly Sales (Last 7 Days)");

  // Back to the list; the branch that holds nothing is deleted.
  await app.click("Back");
  await app.waitForActiveTab("Branches");
  await app.dismissToasts();
  await app.click("Delete", { within: tableRow(EMPTY_BRANCH) });
  await app.waitForText(`Delete "${EMPTY_BRANCH}"? This cannot be undone.`);
  await app.click("Delete", { within: DIALOG });
  await app.waitForToast("Branch deleted.");
  await app.waitForTextGone(EMPTY_BRANCH);
  assert.equal(await branchNamed(EMPTY_BRANCH), undefined);
  assert.ok(await app.hasText(NEW_BRANCH));
});
