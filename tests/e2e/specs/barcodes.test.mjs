// Barcode Management on the real host: an owner lists the items still without
// a code, generates a Mercavolt code for one, finds it among the coded items
// with its source and badge, and saves its label PDF into the download folder.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchSignedOut } from "../lib/app.js";
import { openShop } from "../lib/shop.js";
import {
  waitFor,
  xpathString,
} from "../lib/index.js";

const OWNER = {
  name: "Kunle Adebayo",
  email: `kunle.${process.pid}@adebayo-stores.ng`,
  password: "Ibadan#Dugbe5",
};
const DIALOG = "//*[@role='dialog']";
const BARE = "Golden Penny Semovita 1kg";
const CODED = "Peak Milk 400g";
const MAKER_CODE = "5012345678900";

let shop;
let service;

const as = (method, route, body) => shop.as(method, route, body);

before(async () => {
  shop = await openShop({
    businessName: "Adebayo Stores",
    shopEmail: `shop.${process.pid}@adebayo-stores.ng`,
    owner: OWNER,
  });
  service = shop.service;
  const branchId = shop.branch._id;
  for (const item of [
    { name: BARE },
    { name: CODED, barcode: MAKER_CODE, barcodeSource: "MANUFACTURER" },
  ]) {
    const made = await as("POST", "/inventory", {
      ...item,
      branchId,
      totalQuantity: 12,
      sellingPricePerPiece: 1500,
    });
    assert.equal(made.status, 201, JSON.stringify(made.body));
  }
});

after(() => shop?.close());


/** Opens a rail entry inside its group, unfolding the group first if needed. */
const openFromRail = (app, groupLabel, label, title) =>
  app.openFromRail(label, groupLabel, title);

/**
 * Picks an option of the page's select named `label` by its text. The driver
 * cannot click into a closed drop-down, so the choice is made the way the
 * drop-down makes it: the value is set and a change event follows.
 */
async function choose(app, label, optionText) {
  await waitFor(
    () =>
      app.session.execute(
        `const select = document.querySelector('select[aria-label="' + arguments[0] + '"]');
         const option = select && [...select.options].find((o) => o.text.trim() === arguments[1]);
         if (!option) return false;
         select.value = option.value;
         select.dispatchEvent(new Event('change', { bubbles: true }));
         return select.value === option.value;`,
        label,
        optionText,
      ),
    { what: `the option ${optionText} of ${label}` },
  );
}

const rowXpath = (name) =>
  `//table//tr[.//*[contains(@class,'bc-name') and normalize-space(.)=${xpathString(name)}]]`;

test("a missing barcode generated, shown as added, and its label saved as a PDF", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  await openFromRail(
    app,
    "Inventory",
    "Barcode Management",
    "Barcode Management",
  );
  await app.waitForText(BARE, { within: rowXpath(BARE) });
  await app.waitForText(MAKER_CODE, { within: rowXpath(CODED) });
  await app.waitForText("Manufacturer", { within: rowXpath(CODED) });

  // Only the item without a code is left under "Barcode Missing".
  await choose(app, "Barcode status", "Barcode Missing");
  await app.waitForTextGone(CODED);
  await app.waitForText("Not Added", { within: rowXpath(BARE) });

  await app.dismissToasts();
  await app.click("Add Barcode", { within: rowXpath(BARE) });
  await app.waitForText(`Barcode — ${BARE}`);
  await app.click("Generate Mercavolt Barcode", { within: DIALOG });
  await app.waitForText(
    "A unique Mercavolt barcode will be generated immediately when you save.",
  );
  await app.click("Save Barcode", { within: DIALOG });
  await app.waitForToast("Barcode generated.");
  await app.waitForTextGone(`Barcode — ${BARE}`);
  // The list reloads under the same filter: the item has a code now.
  await app.waitForText("No items found matching the current filters.");

  const [stored] = (
    await as("GET", `/inventory?search=${encodeURIComponent(BARE)}`)
  ).body.data;
  assert.equal(stored.barcodeSource, "MERCAVOLT_GENERATED");
  assert.match(stored.barcode, /^20\d{11}$/);

  await choose(app, "Barcode status", "Barcode Added");
  const row = rowXpath(BARE);
  await app.waitForText(stored.barcode, { within: row });
  await app.waitForText("Mercavolt Generated", { within: row });
  await app.waitForText("Added", { within: row });

  // The label, two copies, lands in the download folder.
  await app.dismissToasts();
  await app.click("Print Label", { within: row });
  await app.waitForText(`Print Label — ${BARE}`);
  const copies = await waitFor(
    async () => (await app.visible(`${DIALOG}//input[@name='copies']`))[0],
    { what: "the Copies field" },
  );
  assert.equal(
    await app.session.command("GET", `/element/${copies}/property/value`),
    "1",
  );
  await app.session.command("POST", `/element/${copies}/clear`, {});
  await app.session.sendKeys(copies, "2");
  await app.click("Download PDF", { within: DIALOG });
  const label = path.join(app.host.downloadDir, `barcode-${BARE}.pdf`);
  await waitFor(() => fs.existsSync(label) && fs.statSync(label).size > 0, {
    what: `the label saved as ${label}`,
  });
  assert.equal(fs.readFileSync(label).subarray(0, 5).toString(), "%PDF-");
  await app.waitForTextGone(`Print Label — ${BARE}`);
});
