// The audit log on the real host: what an owner did through the service and
// their own sign-in in the window show on the Audit Logs page, newest first,
// and the action search narrows the list on the service.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchSignedOut } from "../lib/app.js";
import { openShop } from "../lib/shop.js";
import { waitFor } from "../lib/index.js";

const OWNER = {
  name: "Halima Yusuf",
  email: `halima.${process.pid}@yusuf-provisions.ng`,
  password: "Kano#Market7",
};

let shop;

before(async () => {
  shop = await openShop({
    businessName: "Yusuf Provisions",
    shopEmail: `shop.${process.pid}@yusuf-provisions.ng`,
    owner: OWNER,
  });
  const category = await shop.as("POST", "/categories/business", {
    name: "Grains",
  });
  assert.equal(category.status, 201, JSON.stringify(category.body));
});

after(() => shop?.close());

/** The rows of the shown table, each as its cells' texts. */
const shownRows = (app) =>
  app.session.execute(`
    const panel = [...document.querySelectorAll('[role=tabpanel]')]
      .find((p) => p.getClientRects().length > 0);
    if (!panel) return [];
    return [...panel.querySelectorAll('tbody tr')]
      .map((r) => [...r.cells].map((c) => c.textContent.trim()));
  `);

async function waitForRows(app, check, what) {
  let last;
  try {
    await waitFor(
      async () => {
        last = await shownRows(app);
        return check(last);
      },
      { what },
    );
  } catch (err) {
    err.message += `\n  shown: ${JSON.stringify(last)}`;
    throw err;
  }
  return last;
}

test("an owner reads who did what, and finds one action by searching", async (t) => {
  const app = await launchSignedOut({ apiUrl: shop.service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  await app.openFromRail("Audit Logs", "Business Management");

  // The window's own sign-in is the newest entry; the category is older.
  const rows = await waitForRows(
    app,
    (r) =>
      r.length > 0 &&
      r[0][1] === "LOGIN" &&
      r.some((row) => row[1] === "CREATE_CATEGORY"),
    "the sign-in and the category in the log",
  );
  const login = rows[0];
  assert.ok(login[0].includes(OWNER.name), JSON.stringify(login));
  assert.ok(login[0].includes(OWNER.email), JSON.stringify(login));
  assert.equal(login[2], "Auth");
  assert.equal(login[4], "127.0.0.1");
  const served = (await shop.as("GET", "/audit-logs?limit=20")).body;
  assert.equal(rows.length, Math.min(served.meta.total, 20));
  assert.deepEqual(
    rows.map((r) => r[1]),
    served.data.map((e) => e.action),
  );

  // The search goes to the service, which matches any part in any case.
  const search = await app.inputByPlaceholder("Search by action…");
  await app.session.sendKeys(search, "category");
  const found = await waitForRows(
    app,
    (r) => r.length === 1 && r[0][1] === "CREATE_CATEGORY",
    "only the category's entry",
  );
  assert.equal(found[0][2], "Categories");
});
