// Buying and selling analytics on the real host: an owner with two stocked
// items (one in a category, one without) makes two sales through the
// service; the Sales Analytics page shows the quantities, amounts and profit
// the service computed, narrows to a date range with no sales and back, and
// the Buying Analytics page shows what the stock left on hand is worth.
import { isDeepStrictEqual } from "node:util";
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchSignedOut } from "../lib/app.js";
import { openShop } from "../lib/shop.js";
import { waitFor } from "../lib/index.js";

const OWNER = {
  name: "Tunde Bakare",
  email: `tunde.${process.pid}@bakare-stores.ng`,
  password: "Ojota#Store5",
};
const MALTA = "Malta Guinness 33cl";
const GARRI = "Ijebu Garri 1kg";

let shop;
let service;
let branchId;

const as = (method, route, body) => shop.as(method, route, body);

/** A cash sale of `lines` ([item id, quantity, price]) at the owner's branch. */
async function sell(customerName, lines) {
  const total = lines.reduce((sum, [, qty, price]) => sum + qty * price, 0);
  const sale = await as("POST", "/sales", {
    items: lines.map(([itemId, quantity, sellingPrice]) => ({
      itemId,
      quantity,
      packageType: "piece",
      sellingPrice,
      discount: 0,
    })),
    paymentMethod: "cash",
    amountPaid: total,
    isSplitPayment: false,
    branchId,
    customerName,
    customerPhone: "",
    customerEmail: "",
    globalDiscount: 0,
    customerType: "NORMAL",
    saveAsCustomer: false,
  });
  assert.equal(sale.status, 201, JSON.stringify(sale.body));
}

before(async () => {
  shop = await openShop({
    businessName: "Bakare Stores",
    shopEmail: `shop.${process.pid}@bakare-stores.ng`,
    owner: OWNER,
  });
  service = shop.service;
  branchId = shop.branch._id;
  const category = await as("POST", "/categories/business", {
    name: "Beverages",
  });
  assert.equal(category.status, 201, JSON.stringify(category.body));
  // Without paging the service answers a plain list.
  const beverages = (await as("GET", "/categories/business")).body.find(
    (c) => c.name === "Beverages",
  );
  assert.ok(beverages, "the new category is listed");
  const ids = {};
  for (const item of [
    {
      name: MALTA,
      category: beverages._id,
      quantityInPiece: 100,
      totalQuantity: 100,
      buyingPricePerPiece: 800,
      sellingPricePerPiece: 1100,
    },
    {
      name: GARRI,
      quantityInPiece: 40,
      totalQuantity: 40,
      buyingPricePerPiece: 1500,
      sellingPricePerPiece: 2000,
    },
  ]) {
    const reply = await as("POST", "/inventory", { ...item, branchId });
    assert.equal(reply.status, 201, JSON.stringify(reply.body));
    ids[item.name] = reply.body.data._id;
  }
  await sell("Kemi Adeyemi", [
    [ids[MALTA], 3, 1100],
    [ids[GARRI], 2, 2000],
  ]);
  await sell("Walk-in Customer", [[ids[MALTA], 5, 1100]]);
});

after(() => shop?.close());

/** Grouped the English way, as the interface writes counts. */
const count = (n) =>
  Number(n ?? 0).toLocaleString("en", { maximumFractionDigits: 3 });
/** "₦" and the amount grouped the English way, as the interface writes money. */
const naira = (n) => (Number(n ?? 0) < 0 ? `-₦${count(-n)}` : `₦${count(n)}`);

/** Opens a rail entry inside its group, unfolding the group first if needed. */
const openFromRail = (app, groupLabel, label, title) =>
  app.openFromRail(label, groupLabel, title);

/** What the shown page holds: its cards (label -> value) and its table rows (cell texts). */
const shownFigures = (app) =>
  app.session.execute(`
    const panel = [...document.querySelectorAll('[role=tabpanel]')]
      .find((p) => p.getClientRects().length > 0);
    if (!panel) return null;
    const cards = {};
    for (const card of panel.querySelectorAll('.an-card')) {
      cards[card.querySelector('.an-card-label').textContent.trim()] =
        card.querySelector('.an-card-value').innerText.trim();
    }
    const rows = [...panel.querySelectorAll('tbody tr')]
      .map((r) => [...r.cells].map((c) => c.innerText.trim()));
    return { cards, rows };
  `);

/** Waits until the shown page holds exactly `want`; reports what it showed last. */
async function waitForFigures(app, want, what) {
  let last;
  try {
    await waitFor(
      async () => {
        last = await shownFigures(app);
        // The driver hands objects back with their keys in any order.
        return isDeepStrictEqual(last, want);
      },
      { what },
    );
  } catch (err) {
    err.message += `\n  shown: ${JSON.stringify(last)}\n  wanted: ${JSON.stringify(want)}`;
    throw err;
  }
}

/** Sets a date field of the shown page the way a pick in its calendar does. */
const setDate = (app, label, value) =>
  app.session.execute(
    `const input = [...document.querySelectorAll('input[type=date]')]
       .find((i) => i.getAttribute('aria-label') === arguments[0] && i.getClientRects().length);
     const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
     set.call(input, arguments[1]);
     input.dispatchEvent(new Event('input', { bubbles: true }));
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    label,
    value,
  );

test("sales analytics show the service's figures; buying analytics show the stock value", async (t) => {
  // The service's own figures, which the pages must show unchanged.
  const sold = (await as("GET", "/sales/analytics/available-items")).body;
  const stock = (await as("GET", "/inventory/analytics/stock")).body;
  const soldBy = Object.fromEntries(sold.items.map((i) => [i.name, i]));
  // Eight bottles of malt and two bags of garri left the shop.
  assert.equal(sold.summary.itemsCount, 2, JSON.stringify(sold));
  assert.equal(sold.summary.totalQuantitySold, 10, JSON.stringify(sold));
  assert.equal(
    sold.summary.totalSalesAmount,
    8 * 1100 + 2 * 2000,
    JSON.stringify(sold),
  );
  assert.equal(soldBy[MALTA].quantitySold, 8);
  assert.equal(soldBy[GARRI].quantitySold, 2);

  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  await openFromRail(app, "Inventory", "Sales Analytics", "Sales Analytics");
  await app.waitForText(MALTA);
  const salesFigures = {
    cards: {
      "Items Sold": count(sold.summary.itemsCount),
      "Units Sold": count(sold.summary.totalQuantitySold),
      "Total Sales Amount": naira(sold.summary.totalSalesAmount),
      "Total Profit": naira(sold.summary.totalProfit),
    },
    rows: sold.items.map((i) => [
      i.name,
      i.category || "Uncategorized",
      naira(i.sellingPrice),
      count(i.quantitySold),
      naira(i.sumAmount),
      naira(i.sumProfit),
    ]),
  };
  await waitForFigures(app, salesFigures, "the sales figures of the service");
  assert.deepEqual(salesFigures.rows.map((r) => [r[0], r[1]]).sort(), [
    [GARRI, "Uncategorized"],
    [MALTA, "Beverages"],
  ]);

  // A range after today holds no sales; clearing its start brings them back.
  await setDate(app, "Start date", "2099-01-01");
  await app.waitForText("No sales for this period.");
  await waitForFigures(
    app,
    {
      cards: {
        "Items Sold": "0",
        "Units Sold": "0",
        "Total Sales Amount": "₦0",
        "Total Profit": "₦0",
      },
      rows: [],
    },
    "the empty period",
  );
  await setDate(app, "Start date", "");
  await waitForFigures(app, salesFigures, "the sales figures again");

  await openFromRail(app, "Inventory", "Buying Analytics", "Buying Analytics");
  await app.waitForText(GARRI);
  const stockBy = Object.fromEntries(stock.items.map((i) => [i.name, i]));
  // 92 bottles at ₦800 and 38 bags at ₦1,500 are left.
  assert.equal(stockBy[MALTA].quantity, 92, JSON.stringify(stock));
  assert.equal(stockBy[GARRI].quantity, 38, JSON.stringify(stock));
  assert.equal(
    stock.summary.totalBuyingValue,
    92 * 800 + 38 * 1500,
    JSON.stringify(stock),
  );
  await waitForFigures(
    app,
    {
      cards: {
        "Items In Stock": count(stock.summary.itemsCount),
        "Total Units": count(stock.summary.totalQuantity),
        "Total Buying Value": naira(stock.summary.totalBuyingValue),
      },
      rows: stock.items.map((i) => [
        i.name,
        i.category || "Uncategorized",
        count(i.quantity),
        naira(i.buyingPrice),
        naira(i.sumBuyingPrice),
      ]),
    },
    "the stock value of the service",
  );
  assert.ok(await app.hasText("₦130,600"));
});
