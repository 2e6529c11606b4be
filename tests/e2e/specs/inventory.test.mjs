// The stock list on the real host: an item with cartons and loose pieces is
// added, found, labelled, adjusted and edited; with the service gone an edit
// and an adjustment wait in the queue as "Pending Sync" rows, and once the
// window is back online the queue sends them and the service holds each once.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  activateAccount,
  callService,
  registerBusiness,
  signInByApi,
} from "../lib/accounts.js";
import { launchSignedOut } from "../lib/app.js";
import {
  removeDir,
  startService,
  tempDir,
  waitFor,
  xpathString,
} from "../lib/index.js";

const OWNER = {
  name: "Ngozi Obi",
  email: `ngozi.${process.pid}@obi-provisions.ng`,
  password: "Onitsha#Main7",
};

let service;
let serviceDir;
let token;
let branchName;

before(async () => {
  serviceDir = tempDir("mercavolt-service-");
  service = await startService({ dataDir: serviceDir });
  await registerBusiness(service, {
    businessName: "Obi Provisions",
    businessEmail: `shop.${process.pid}@obi-provisions.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  const branches = await callService(service, "GET", "/branches", { token });
  branchName = branches.body.data[0].branchName;
  await callService(service, "POST", "/categories/business", {
    token,
    body: { name: "Dairy" },
  });
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

const DIALOG = "//*[@role='dialog']";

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
 * Picks an option of the dialog's select named `name` by its text. The driver
 * cannot click into a closed drop-down, so the choice is made the way the
 * drop-down makes it: the value is set and a change event follows.
 */
async function choose(app, name, optionText) {
  await waitFor(
    () =>
      app.session.execute(
        `const select = document.querySelector('[role=dialog] select[name="' + arguments[0] + '"]');
         const option = select && [...select.options].find((o) => o.text.trim() === arguments[1]);
         if (!option) return false;
         select.value = option.value;
         select.dispatchEvent(new Event('change', { bubbles: true }));
         return select.value === option.value;`,
        name,
        optionText,
      ),
    { what: `the option ${optionText} of ${name}` },
  );
}

const rowXpath = (itemName) =>
  `//tr[.//*[contains(@class,'inv-item-name') and normalize-space(.)=${xpathString(itemName)}]]`;

/** The text of the stock list's row for `itemName`, once it is shown. */
async function rowText(app, itemName) {
  const row = await waitFor(
    async () => (await app.visible(rowXpath(itemName)))[0],
    {
      what: `the row of ${itemName}`,
    },
  );
  return app.session.elementText(row);
}

/** The "Total Stock" cell of the row (the seventh column). */
async function totalStock(app, itemName) {
  const [cell] = await app.visible(`${rowXpath(itemName)}/td[7]`);
  return cell ? (await app.session.elementText(cell)).trim() : undefined;
}

async function rowAction(app, itemName, action) {
  await app.dismissToasts();
  await app.click(action, { within: rowXpath(itemName) });
}

async function search(app, text) {
  const input = await app.inputByPlaceholder("Search inventory…");
  await app.session.command("POST", `/element/${input}/clear`, {});
  if (text) await app.session.sendKeys(input, text);
}


async function findByApi(search) {
  const reply = await callService(
    service,
    "GET",
    `/inventory?search=${encodeURIComponent(search)}`,
    {
      token,
    },
  );
  assert.equal(reply.status, 200);
  return reply.body.data;
}

test("an item is added, found, labelled, adjusted and edited, online and offline, then deleted", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  await app.openFromRail("Stock List", "Inventory", "Inventory");
  await app.waitForText("No items found matching the current filters.");

  // Add: 2 cartons of 12 and 6 loose pieces, priced by the carton; the piece
  // prices follow the carton's, the total counts 30, the code is generated.
  await app.click("+ Add Item");
  await app.waitForText("Add New Item");
  await type(app, "name", "Peak Milk 400g");
  await choose(app, "branchId", branchName);
  await choose(app, "category", "Dairy");
  await type(app, "size", "400g");
  await app.click("Generate Mercavolt Barcode");
  const [hasCartons] = await app.visible(
    `${DIALOG}//label[normalize-space(.)='Has Cartons']/input`,
  );
  await app.session.click(hasCartons);
  await type(app, "itemsPerCarton", 12);
  await type(app, "quantityInCarton", 2);
  await type(app, "buyingPricePerCarton", 9000);
  await type(app, "sellingPricePerCarton", 12000);
  await type(app, "quantityInPiece", 6);
  await app.waitForText("30 Pieces");
  const [sellPiece] = await app.visible(
    `${DIALOG}//*[@name='sellingPricePerPiece']`,
  );
  assert.equal(
    await app.session.command("GET", `/element/${sellPiece}/property/value`),
    "1000",
  );
  await app.click("Save Item");

  await app.waitForText("Barcode Generated");
  const code = await app.session.execute(
    `return document.querySelector('[data-testid=generated-barcode]').textContent`,
  );
  assert.match(code, /^20\d{11}$/);
  await app.click("Print Label");
  const label = path.join(app.host.downloadDir, "barcode-Peak Milk 400g.pdf");
  await waitFor(() => fs.existsSync(label) && fs.statSync(label).size > 0, {
    what: `the label saved as ${label}`,
  });
  assert.equal(fs.readFileSync(label).subarray(0, 5).toString(), "%PDF-");
  await app.click("Done");

  let row = await rowText(app, "Peak Milk 400g");
  assert.match(row, /2 Ctn\s*\(12 p\/c\)/);
  assert.match(row, new RegExp(`Dairy • ${code}`));
  assert.match(row, /In Stock/i); // badges are drawn in capitals

  // Found by part of its name and by its barcode; another search finds nothing.
  await search(app, "eak mil");
  await rowText(app, "Peak Milk 400g");
  await search(app, "zobo");
  await app.waitForText("No items found matching the current filters.");
  await search(app, code);
  await rowText(app, "Peak Milk 400g");
  await search(app, "");

  await rowAction(app, "Peak Milk 400g", "Adjust Stock");
  await app.waitForText("Adjust Stock — Peak Milk 400g");
  await type(app, "quantity", 10);
  await app.waitForText("New stock will be: 40 pcs");
  await app.click("New stock received");
  await app.click("Apply Adjustment");
  await app.waitForToast("Stock adjusted.");
  await waitFor(
    async () => (await totalStock(app, "Peak Milk 400g")) === "40",
    {
      what: "the row to show 40 in stock",
    },
  );

  await rowAction(app, "Peak Milk 400g", "Edit");
  await app.waitForText("Edit Item");
  await type(app, "name", "Peak Milk Tin");
  await app.waitForText("40 Pieces");
  await app.click("Save Item");
  await app.waitForToast("Item updated.");
  await rowText(app, "Peak Milk Tin");

  // The service goes away: the edit and the adjustment wait in the queue.
  await service.stop();
  await rowAction(app, "Peak Milk Tin", "Edit");
  await type(app, "name", "Peak Milk Tin (shelf)");
  await app.click("Save Item");
  await app.waitForToast(
    "No connection — change saved and will sync automatically.",
  );
  await app.waitForTextGone("Edit Item");
  await rowAction(app, "Peak Milk Tin (shelf)", "Adjust Stock");
  await app.click("Decrease");
  await type(app, "quantity", 5);
  await app.waitForText("New stock will be: 35 pcs");
  await app.click("Damaged/Expired goods");
  await app.click("Apply Adjustment");
  await app.waitForTextGone("Adjust Stock — Peak Milk Tin (shelf)");
  row = await rowText(app, "Peak Milk Tin (shelf)");
  assert.match(row, /Pending Sync/i);
  assert.equal(await totalStock(app, "Peak Milk Tin (shelf)"), "35");
  await app.waitForText("Pending Sync: 2 Inventory");

  // Back: the window reports it is online and the queue replays in order.
  service = await startService({ dataDir: serviceDir, port: service.port });
  await app.session.execute(`window.dispatchEvent(new Event('online'))`);
  await app.waitForText("All Synced");
  await app.waitForToast("Pending changes synced.");
  await waitFor(
    async () =>
      !/Pending Sync/i.test(await rowText(app, "Peak Milk Tin (shelf)")),
    {
      what: "the row to lose its Pending Sync badge",
    },
  );

  const [held] = await findByApi("shelf");
  assert.equal(held.totalQuantity, 35);
  assert.equal(held.quantityInCarton, 2);
  assert.equal(held.quantityInPiece, 11);
  const history = await callService(
    service,
    "GET",
    `/inventory/${held._id}/history`,
    { token },
  );
  assert.deepEqual(
    history.body.data.map((e) => [
      e.adjustmentType,
      e.previousQuantity,
      e.updatedQuantity,
      e.reason,
    ]),
    [
      ["decrease", 40, 35, "Damaged/Expired goods"],
      ["increase", 30, 40, "New stock received"],
    ],
  );

  await rowAction(app, "Peak Milk Tin (shelf)", "Delete");
  await app.waitForText(
    'Delete "Peak Milk Tin (shelf)"? This cannot be undone.',
  );
  await app.click("Delete", { within: DIALOG });
  await app.waitForToast("Item deleted.");
  await app.waitForText("No items found matching the current filters.");
  const lookup = await callService(
    service,
    "GET",
    `/inventory/lookup/barcode/${code}`,
    { token },
  );
  assert.equal(lookup.status, 404);
});
