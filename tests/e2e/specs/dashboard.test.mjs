// The owner's first page and the reports on the real host: after a few sales
// at the till and an expense, the dashboard shows what the service answers,
// lists the parked cart and opens the till from it, redraws its charts in the
// dark theme's colours; the Reports page shows the same totals, switches views
// and branch, and exports the monthly view to a spreadsheet whose rows are
// the table's.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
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
  repoRoot,
  startService,
  tempDir,
  waitFor,
} from "../lib/index.js";
import { Pos, RECEIPT } from "../lib/pos.js";

// SheetJS, as the interface writes with it, reads the exported file back.
const XLSX = createRequire(path.join(repoRoot, "ui", "package.json"))("xlsx");

const OWNER = {
  name: "Ngozi Eze",
  email: `ngozi.${process.pid}@eze-provisions.ng`,
  password: "Onitsha#Main7",
};
const MALTA = "Malta Guinness 33cl";
const PEAK = "Peak Milk Tin 400g";

let service;
let serviceDir;
let owner;
let branchId;

const as = (method, route, body) =>
  callService(service, method, route, { token: owner.accessToken, body });

before(async () => {
  serviceDir = tempDir("mercavolt-service-");
  service = await startService({ dataDir: serviceDir });
  await registerBusiness(service, {
    businessName: "Eze Provisions",
    businessEmail: `shop.${process.pid}@eze-provisions.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  owner = await signInByApi(service, OWNER.email, OWNER.password);
  branchId = (await as("GET", "/branches")).body.data[0]._id;
  await as("POST", "/categories/business", { name: "Beverages" });
  for (const item of [
    {
      name: MALTA,
      category: "Beverages",
      quantityInPiece: 100,
      totalQuantity: 100,
      buyingPricePerPiece: 800,
      sellingPricePerPiece: 1100,
    },
    {
      name: PEAK,
      category: "Beverages",
      quantityInPiece: 50,
      totalQuantity: 50,
      buyingPricePerPiece: 1200,
      sellingPricePerPiece: 1500,
    },
  ]) {
    const reply = await as("POST", "/inventory", { ...item, branchId });
    assert.equal(reply.status, 201, JSON.stringify(reply.body));
  }
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/**
 * An expense of today (Lagos), written into the service's database the way
 * the service stores one (its routes for writing expenses do not exist yet):
 * the row and, in the same transaction, the day's and the category's stored
 * totals that the reports read.
 */
function seedExpense(amountKobo) {
  const lagosToday = new Date(Date.now() + 3600_000).toISOString().slice(0, 10);
  const now = Date.now();
  const business = owner.user.businessId;
  const sql = `BEGIN;
    INSERT INTO expenses (id, business_id, branch_id, title, category, amount_kobo,
      date, created_by, created_at, updated_at)
    VALUES ('e2e-expense-1', '${business}', '${branchId}', 'Generator diesel',
      'Utilities', ${amountKobo}, '${lagosToday}', '${owner.user._id}', ${now}, ${now});
    INSERT INTO analytics_days (business_id, branch_id, day, expenses_kobo)
    VALUES ('${business}', '${branchId}', '${lagosToday}', ${amountKobo})
    ON CONFLICT (business_id, branch_id, day)
      DO UPDATE SET expenses_kobo = expenses_kobo + excluded.expenses_kobo;
    INSERT INTO analytics_expense_categories (business_id, branch_id, category, amount_kobo)
    VALUES ('${business}', '${branchId}', 'Utilities', ${amountKobo})
    ON CONFLICT (business_id, branch_id, category)
      DO UPDATE SET amount_kobo = amount_kobo + excluded.amount_kobo;
    COMMIT;`;
  execFileSync("sqlite3", [path.join(serviceDir, "mercavolt.db"), sql]);
}

/** "₦" and the amount grouped the English way, as the interface writes money. */
function naira(n) {
  const text = Math.abs(n).toLocaleString("en", { maximumFractionDigits: 3 });
  return n < 0 ? `-₦${text}` : `₦${text}`;
}

const pageText = (app, selector) =>
  app.session.execute(
    `return [...document.querySelectorAll(arguments[0])]
       .filter((e) => e.getClientRects().length > 0).map((e) => e.innerText.trim())`,
    selector,
  );

/** How many opaque pixels of the first chart canvas in `panel` have the colour `hex`. */
const pixelsOf = (app, panel, hex) =>
  app.session.execute(
    `const section = [...document.querySelectorAll('section[aria-label]')]
       .find((s) => s.getAttribute('aria-label') === arguments[0] && s.getClientRects().length);
     const canvas = section && section.querySelector('canvas');
     if (!canvas || !canvas.width) return -1;
     const want = arguments[1].match(/\\w\\w/g).map((h) => parseInt(h, 16));
     const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
     let count = 0;
     for (let i = 0; i < data.length; i += 4) {
       if (data[i + 3] > 200 && Math.abs(data[i] - want[0]) < 3 &&
           Math.abs(data[i + 1] - want[1]) < 3 && Math.abs(data[i + 2] - want[2]) < 3) count++;
     }
     return count;`,
    panel,
    hex,
  );

test("the owner reads the day on the dashboard and the reports, and exports the months", async (t) => {
  const dataHome = tempDir("mercavolt-host-data-");
  t.after(() => removeDir(dataHome));
  const app = await launchSignedOut({ dataHome, apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  await app.waitForActiveTab("Dashboard");
  await app.waitForText("Today's Sales");

  // Two sales at the till, then a cart parked for later.
  await app.runCommand("Open POS");
  await app.waitForActiveTab("POS");
  const pos = new Pos(app);
  await pos.search("malta");
  await pos.waitForProducts([MALTA]);
  await pos.add(MALTA, "Piece");
  await pos.setQuantity(MALTA, "piece", 3);
  await pos.checkout();
  await pos.closeReceipt();
  await pos.search("peak");
  await pos.waitForProducts([PEAK]);
  await pos.add(PEAK, "Piece");
  await pos.search("malta");
  await pos.waitForProducts([MALTA]);
  await pos.add(MALTA, "Piece");
  await pos.checkout();
  await pos.closeReceipt();
  await pos.search("peak");
  await pos.waitForProducts([PEAK]);
  await pos.add(PEAK, "Piece");
  await pos.saveDraft();
  seedExpense(250_000);

  // Back on the dashboard, the ribbon's Refresh asks for the figures again.
  await app.click("Dashboard", { within: "//*[@role='tablist']" });
  await app.waitForActiveTab("Dashboard");
  await app.click("Refresh");
  // Refresh says how the sync went in a toast.
  await waitFor(
    async () =>
      (await app.toasts()).includes("Sync complete. All data is up to date."),
    { what: "the sync report" },
  );
  const stats = (await as("GET", `/analytics/dashboard?branchId=${branchId}`))
    .body.data;
  assert.equal(stats.todayCount, 2, JSON.stringify(stats));
  const expectedCards = [
    `${naira(stats.todaySales)}Today's Sales`,
    `${naira(stats.todayProfit)}Today's Profit`,
    `${stats.todayCount}Today's Orders`,
  ];
  await waitFor(
    async () => {
      const cards = await app.session.execute(
        `return [...document.querySelectorAll('.stat-card')].map((e) => e.textContent.trim())`,
      );
      return expectedCards.every((c, i) => cards[i]?.startsWith(c));
    },
    { what: `the cards ${JSON.stringify(expectedCards)}` },
  );
  assert.equal(stats.todaySales, 3 * 1100 + 1500 + 1100);
  assert.equal(stats.todayProfit, 3 * 300 + 300 + 300);

  // The trend line is drawn; the top sellers are the service's, in its order.
  await app.waitForText("Revenue Trend");
  await waitFor(
    async () => (await pixelsOf(app, "Revenue Trend", "2563b0")) > 0,
    {
      what: "the revenue line drawn in the brand blue",
    },
  );
  const sellers = await pageText(
    app,
    "section[aria-label='Top Selling Items'] .activity-text",
  );
  assert.deepEqual(
    sellers,
    stats.topSellingItems.map((i) => `${i.name} - ${i.quantitySold} sold`),
  );
  assert.equal(sellers[0], `${MALTA} - 4 sold`);

  // The parked cart, and the way to the till.
  const drafts = await pageText(
    app,
    "section[aria-label='Draft Sales'] .activity-item",
  );
  assert.equal(drafts.length, 1);
  assert.ok(drafts[0].startsWith("Walk-in — 1 item\n₦1,500 · "), drafts[0]);

  // The dark theme: the axis labels are drawn again in its tertiary colour.
  const lightTicks = await pixelsOf(app, "Revenue Trend", "64748b");
  assert.ok(
    lightTicks > 0,
    "the light theme draws the axis labels in its grey",
  );
  await app.session.execute(
    `document.documentElement.setAttribute('data-theme', 'dark')`,
  );
  await waitFor(
    async () => (await pixelsOf(app, "Revenue Trend", "94a3b8")) > 0,
    {
      what: "the chart redrawn in the dark theme's colours",
    },
  );
  assert.equal(await pixelsOf(app, "Revenue Trend", "64748b"), 0);
  await app.session.execute(
    `document.documentElement.setAttribute('data-theme', 'light')`,
  );

  await app.click("Open POS →");
  await app.waitForActiveTab("POS");

  // Reports: the same totals, views, branch and the export.
  await app.runCommand("Open Reports");
  await app.waitForActiveTab("Reports");
  await app.waitForText("Reports & Analytics");
  const report = (await as("GET", "/analytics/aggregated-reports")).body;
  const { summary } = report;
  assert.equal(summary.totalGrossSales, stats.todaySales);
  assert.equal(summary.totalExpenses, 2500);
  assert.equal(summary.totalNetProfit, stats.todayProfit - 2500);
  const expectedTotals = [
    naira(summary.totalGrossSales),
    naira(summary.totalExpenses),
    naira(summary.totalNetProfit),
    String(summary.salesCount),
  ];
  await waitFor(
    async () =>
      JSON.stringify(await pageText(app, ".reports-card-value")) ===
      JSON.stringify(expectedTotals),
    { what: `the report totals ${expectedTotals}` },
  );

  const tableRows = () => pageText(app, ".reports-table tbody tr");
  const expectedRows = (rows, key) =>
    [...rows]
      .reverse()
      .map((r) =>
        [
          String(r[key]),
          naira(r.sales),
          naira(r.expenses),
          naira(r.profit),
        ].join("\t"),
      );
  await app.click("Table");
  assert.deepEqual(
    await tableRows(),
    expectedRows(report.monthlyData, "month"),
  );
  await app.click("Yearly");
  await app.waitForText("Sales vs Expenses — Yearly");
  assert.deepEqual(await tableRows(), expectedRows(report.yearlyData, "year"));

  // One branch: its report is the business's.
  const [select] = await app.visible("//select[@aria-label='Branch']");
  await app.session.execute(
    `const s = arguments[0];
     const set = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set;
     set.call(s, arguments[1]);
     s.dispatchEvent(new Event('change', { bubbles: true }));`,
    { "element-6066-11e4-a52e-4f735466cecf": select },
    branchId,
  );
  await waitFor(
    async () =>
      JSON.stringify(await pageText(app, ".reports-card-value")) ===
      JSON.stringify(expectedTotals),
    { what: "the branch report" },
  );

  await app.click("Monthly");
  await app.click("Table");
  const shownMonths = await tableRows();
  await app.click("Export Report");
  const name = `report-monthly-${new Date().toISOString().slice(0, 10)}.xlsx`;
  const file = path.join(app.host.downloadDir, name);
  await waitFor(() => fs.existsSync(file) && fs.statSync(file).size > 0, {
    what: `the export ${name}`,
  });
  const book = XLSX.read(fs.readFileSync(file));
  assert.deepEqual(book.SheetNames, ["Monthly"]);
  const rows = XLSX.utils.sheet_to_json(book.Sheets.Monthly, { header: 1 });
  assert.deepEqual(rows[0], [
    "Period",
    "Total Sales (₦)",
    "Total Expenses (₦)",
    "Net Profit (₦)",
  ]);
  assert.deepEqual(
    rows
      .slice(1)
      .map((r) =>
        [String(r[0]), naira(r[1]), naira(r[2]), naira(r[3])].join("\t"),
      ),
    shownMonths,
  );
  assert.equal(rows.length - 1, report.monthlyData.length);
  assert.equal(await app.visible(RECEIPT).then((r) => r.length), 0);
});
