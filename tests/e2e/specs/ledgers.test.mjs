// The money ledgers on the real host: an expense recorded online and one
// without the service (a "Pending Sync" row, sent once when the window is
// back online); a sale's part-payment repaid on the Debtors page, after which
// the sales history shows the repayment and the debt reads PAID; a creditor
// debt recorded on the Creditors page, which the supplier's estimate on the
// Suppliers page then counts.
import assert from "node:assert/strict";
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
  name: "Chidi Okeke",
  email: `chidi.${process.pid}@okeke-stores.ng`,
  password: "Aba#Market9",
};
const DIALOG = "//*[@role='dialog']";

let service;
let serviceDir;
let token;
let branchId;
let saleId;
let debtId;

before(async () => {
  serviceDir = tempDir("mercavolt-service-");
  service = await startService({ dataDir: serviceDir });
  await registerBusiness(service, {
    businessName: "Okeke Stores",
    businessEmail: `shop.${process.pid}@okeke-stores.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
  token = (await signInByApi(service, OWNER.email, OWNER.password)).accessToken;
  branchId = (await callService(service, "GET", "/branches", { token })).body
    .data[0]._id;
  const item = await callService(service, "POST", "/inventory", {
    token,
    body: {
      name: "Golden Penny Semovita",
      branchId,
      totalQuantity: 20,
      sellingPricePerPiece: 2500,
    },
  });
  // Two bags for ₦5,000, ₦1,200 paid now: ₦3,800 owed.
  const sale = await callService(service, "POST", "/sales", {
    token,
    body: {
      items: [
        {
          itemId: item.body.data._id,
          quantity: 2,
          packageType: "piece",
          sellingPrice: 2500,
          discount: 0,
        },
      ],
      paymentMethod: "partial",
      amountPaid: 1200,
      isSplitPayment: false,
      branchId,
      customerName: "Amaka Eze",
      customerPhone: "08031234567",
      customerEmail: "",
      globalDiscount: 0,
      customerType: "NORMAL",
      saveAsCustomer: false,
    },
  });
  assert.equal(sale.status, 201, JSON.stringify(sale.body));
  saleId = sale.body.data._id;
  debtId = sale.body.data.debtId._id;
  const supplier = await callService(service, "POST", "/suppliers", {
    token,
    body: { name: "Dangote Depot Aba", category: "Flour" },
  });
  assert.equal(supplier.status, 201, JSON.stringify(supplier.body));
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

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
 * Sets the dialog's date field named `name`: typed keys depend on the
 * locale's date layout, so the value is set the way the date picker sets it.
 */
async function setDate(app, name, value) {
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
        value,
      ),
    { what: `the date field ${name}` },
  );
}

const rowXpath = (text) =>
  `//tr[.//strong[normalize-space(.)=${xpathString(text)}]]`;

async function rowText(app, text) {
  const row = await waitFor(
    async () => (await app.visible(rowXpath(text)))[0],
    {
      what: `the row of ${text}`,
    },
  );
  return app.session.elementText(row);
}


async function openFinancePage(app, label, title) {
  await app.openFromRail(label, "Finance", title);
}

async function expensesHeld() {
  const r = await callService(service, "GET", "/expenses", { token });
  assert.equal(r.status, 200);
  return r.body.data;
}

test("expenses online and offline, a sale's debt repaid, a creditor recorded and estimated", async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();

  // An expense online.
  await openFinancePage(app, "Expenses", "Expenses");
  await app.waitForText("No expenses found. Add one!");
  await app.click("+ Add Expense");
  await app.waitForText("Add New Expense");
  await type(app, "title", "Generator diesel");
  await type(app, "amount", "1500.50");
  await app.click("Save Expense");
  await app.waitForToast("Expense recorded.");
  assert.match(await rowText(app, "Generator diesel"), /₦1,500\.5/);

  // One more with the service gone: kept, shown as Pending Sync, counted.
  await service.stop();
  await app.click("+ Add Expense");
  await app.waitForText("Add New Expense");
  await type(app, "title", "Shop cleaning");
  await type(app, "amount", 700);
  await app.click("Save Expense");
  await app.waitForToast(
    "No connection — change saved and will sync automatically.",
  );
  await app.waitForTextGone("Add New Expense");
  assert.match(await rowText(app, "Shop cleaning"), /Pending Sync/i);
  await app.waitForText("₦2,200.5");

  service = await startService({ dataDir: serviceDir, port: service.port });
  await app.session.execute(`window.dispatchEvent(new Event('online'))`);
  await app.waitForText("All Synced");
  await waitFor(
    async () => !/Pending Sync/i.test(await rowText(app, "Shop cleaning")),
    { what: "the expense to lose its Pending Sync badge" },
  );
  const held = await expensesHeld();
  assert.deepEqual(held.map((e) => [e.title, e.amount]).sort(), [
    ["Generator diesel", 1500.5],
    ["Shop cleaning", 700],
  ]);

  // The part-payment's rest repaid on the Debtors page.
  await openFinancePage(app, "Debtors", "Debtors");
  assert.match(await rowText(app, "Amaka Eze"), /₦3,800/);
  await app.dismissToasts();
  await app.click("Log Repayment", { within: rowXpath("Amaka Eze") });
  await app.waitForText("Log Repayment — Amaka Eze");
  await app.waitForText("Remaining: ₦3,800");
  await type(app, "amount", 3800);
  await type(app, "note", "Balance in cash");
  await app.click("Log Repayment", { within: `${DIALOG}//form` });
  await app.waitForToast("Repayment logged.");
  // The status badge is drawn in capitals and the row's text runs its cells
  // together, so "PARTIALLY PAID" would pass for paid: the status and
  // remaining cells are read on their own.
  const cellText = async (xpath) => {
    const [cell] = await app.visible(xpath);
    return cell ? app.session.elementText(cell) : undefined;
  };
  await waitFor(
    async () =>
      (await cellText(`${rowXpath("Amaka Eze")}/td[5]`)) === "PAID" &&
      (await cellText(`${rowXpath("Amaka Eze")}/td[4]`)) === "₦0",
    { what: "the debt to read PAID with ₦0 remaining" },
  );
  assert.equal(
    (
      await app.visible(
        `${rowXpath("Amaka Eze")}//button[normalize-space(.)="Log Repayment"]`,
      )
    ).length,
    0,
  );
  const debt = await callService(service, "GET", `/debts/${debtId}`, { token });
  assert.equal(debt.body.data.status, "PAID");
  assert.equal(debt.body.data.remainingAmount, 0);

  // The sale's history shows the same repayment.
  await app.click("Sales History", { within: "//nav" });
  await app.waitForActiveTab("Sales History");
  // The history's table is wider than the window: its last column is
  // scrolled into sight before the click.
  await app.waitForText("Repayments (1)");
  await app.session.execute(
    `document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null)
       .singleNodeValue.scrollIntoView({ block: 'center', inline: 'center' });`,
    '//button[normalize-space(.)="Repayments (1)"]',
  );
  await app.click("Repayments (1)");
  await app.waitForText("Balance in cash");
  // The dialog closes on a press on the backdrop around it.
  await app.session.execute(
    `document.querySelector('.modal-backdrop')
       .dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));`,
  );
  await app.waitForTextGone("Balance in cash");
  const shown = await callService(service, "GET", `/sales/${saleId}`, {
    token,
  });
  assert.equal(shown.body.data.debtId.history.length, 1);
  assert.equal(shown.body.data.debtId.history[0].amount, 3800);

  // What the shop owes its supplier.
  await openFinancePage(app, "Creditors", "Creditors");
  await app.waitForText("No records found.");
  await app.click("+ Add Creditor");
  await type(app, "partyName", "Dangote Depot Aba");
  await type(app, "amount", 250000);
  await setDate(app, "dueDate", "2027-01-31");
  await app.click("Save", { within: `${DIALOG}//form` });
  await app.waitForToast("Add Creditor recorded.");
  assert.match(await rowText(app, "Dangote Depot Aba"), /₦250,000/);
  const payables = await callService(
    service,
    "GET",
    "/debts?type=PAYABLE&search=dangote",
    { token },
  );
  assert.equal(payables.body.data.length, 1);
  assert.equal(payables.body.data[0].remainingAmount, 250000);

  // The supplier's estimate counts what is owed on the Creditors page.
  await app.openFromRail("Suppliers", "Inventory");
  const supplierRow = `//tr[td[normalize-space(.)=${xpathString("Dangote Depot Aba")}]]`;
  await app.click("Check balance", { within: supplierRow });
  await app.waitForText("₦250,000", { within: supplierRow });
});
