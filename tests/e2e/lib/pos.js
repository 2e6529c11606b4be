// Driving the checkout screen (tab "POS") as an attendant does: the barcode
// field and the search box, the buttons of a product card, the cart lines,
// the payment buttons and the receipt that follows a sale.

import fs from "node:fs";

import { KEYS } from "./app.js";
import { waitFor } from "./wait.js";
import { xpathString } from "./webdriver.js";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const CART = "//aside[contains(@class,'pos-cart')]";
export const RECEIPT = "//*[@role='dialog' and @aria-label='Receipt']";
const DRAFTS = "//*[@role='dialog'][.//*[normalize-space(.)='Saved Drafts']]";

/**
 * Replaces the text of `input` (an element id) and optionally presses a key.
 * The old text is selected and typed over, as a user does: the driver's
 * "clear" fires only "change", which the screen's fields do not listen to, so
 * a re-render in between (a toast arriving) would put the old text back under
 * the new keys ("1" then "3" read "13"). The text is checked before the key.
 */
async function retype(app, input, text, key) {
  const want = String(text);
  for (let tries = 1; ; tries += 1) {
    // Into the middle of the view (see Pos.press), focused, its text selected.
    await app.session.execute(
      `const el = arguments[0];
       el.scrollIntoView({ block: 'center' });
       el.focus();
       el.select();`,
      { [ELEMENT]: input },
    );
    await app.session.sendKeys(input, want === "" ? KEYS.backspace : want);
    const value = await app.session.command(
      "GET",
      `/element/${input}/property/value`,
    );
    if (value === want) break;
    if (tries === 3) {
      throw new Error(`typed "${want}" but the field holds "${value}"`);
    }
  }
  if (key) await app.session.sendKeys(input, key);
}

export class Pos {
  constructor(app) {
    this.app = app;
    this.session = app.session;
  }

  /**
   * Clicks `element`; a toast in the way (they stack over the cart's corner)
   * is clicked away first, as a user would.
   */
  async press(element) {
    await this.app.press(element);
  }

  /** Clicks the displayed element showing `text` inside `within`. */
  async pressText(text, within) {
    await this.press(await this.app.waitForText(text, { within }));
  }

  /** Opens the checkout from the navigation rail and waits for its grid. */
  async open() {
    await this.app.click("POS", { within: "//nav" });
    await this.app.waitForActiveTab("POS");
    await this.app.waitForText("Point of Sale");
  }

  /** Types `code` into the barcode field and presses Enter, as a scanner does. */
  async scan(code) {
    const field = await this.app.inputByPlaceholder("Scan or enter barcode…");
    await retype(this.app, field, code, KEYS.enter);
  }

  /**
   * Types into the search box and waits until the grid has been reloaded for
   * `text`: the screen asks the service for it a moment after the last
   * keystroke, so the answer to that request is awaited (the page's resource
   * timing lists a request once its answer is in), then the loading note's end.
   */
  async search(text) {
    await this.session.execute(`performance.clearResourceTimings()`);
    await retype(
      this.app,
      await this.app.inputByPlaceholder("Search products…"),
      text,
    );
    await waitFor(
      () =>
        this.session.execute(
          `return performance.getEntriesByType('resource').some((entry) => {
             const url = new URL(entry.name);
             return url.pathname.endsWith('/inventory') &&
               (url.searchParams.get('search') ?? '') === arguments[0];
           })`,
          text,
        ),
      { what: `the product grid's request for "${text}"` },
    );
    await this.app.waitForTextGone("Loading inventory…");
  }

  /** The XPath of the product card showing `itemName`. */
  static card(itemName) {
    return `//*[contains(@class,'pos-product-card')][./*[contains(@class,'pos-product-name') and normalize-space(.)=${xpathString(itemName)}]]`;
  }

  /** Names of the product cards shown, in grid order. */
  async productNames() {
    return this.session.execute(
      `return [...document.querySelectorAll('.pos-product-card .pos-product-name')].map((e) => e.textContent.trim())`,
    );
  }

  /** Waits until the grid shows exactly the products `names`, in any order. */
  async waitForProducts(names) {
    const want = JSON.stringify([...names].sort());
    let shown;
    await waitFor(
      async () =>
        JSON.stringify((shown = await this.productNames()).sort()) === want,
      {
        what: `the grid to show ${want}`,
      },
    ).catch((err) => {
      err.message += ` (it shows ${JSON.stringify(shown)})`;
      throw err;
    });
  }

  /**
   * Clicks the option button "<label>: ₦…" of the product card `itemName`.
   * The grid may be drawn again between finding the button and clicking it
   * (a second load of the same items): then the new button is pressed.
   */
  async add(itemName, label) {
    const xpath = `${Pos.card(itemName)}//button[starts-with(normalize-space(.), ${xpathString(`${label}:`)})]`;
    for (let tries = 1; ; tries += 1) {
      const button = await waitFor(async () => (await this.app.visible(xpath))[0], {
        what: `the ${label} button of ${itemName}`,
      });
      try {
        await this.press(button);
        return;
      } catch (err) {
        if (err.code !== "stale element reference" || tries === 5) throw err;
      }
    }
  }

  /** The XPath of the cart line selling `itemName` by `packageType` ("carton", "piece"…). */
  static line(itemName, packageType) {
    return `${CART}//*[contains(@class,'pos-line') and @data-line][.//*[contains(@class,'pos-line-name') and normalize-space(.)=${xpathString(itemName)}]][.//*[contains(@class,'pos-line-sub') and starts-with(normalize-space(.), ${xpathString(`${packageType} ·`)})]]`;
  }

  async lineControl(itemName, packageType, label) {
    return waitFor(
      async () =>
        (
          await this.app.visible(
            `${Pos.line(itemName, packageType)}//*[@aria-label=${xpathString(label)}]`,
          )
        )[0],
      { what: `"${label}" of the ${packageType} line of ${itemName}` },
    );
  }

  /** Types a quantity into a cart line and confirms it with Enter. */
  async setQuantity(itemName, packageType, quantity) {
    const input = await this.lineControl(itemName, packageType, "Quantity");
    await retype(this.app, input, quantity, KEYS.enter);
    try {
      await waitFor(
        async () =>
          (await this.quantity(itemName, packageType)) === String(quantity),
        {
          what: `the ${packageType} line of ${itemName} to hold ${quantity}`,
        },
      );
    } catch (err) {
      const seen = await this.session
        .execute(
          `const a = document.activeElement;
           return { holds: arguments[0], focus: a ? (a.getAttribute('aria-label') || a.tagName) + '=' + (a.value ?? '') : null };`,
          await this.quantity(itemName, packageType).catch(() => null),
        )
        .catch(() => null);
      err.message += ` (seen: ${JSON.stringify(seen)})`;
      throw err;
    }
  }

  /** Presses the line's "+" (1) or "−" (-1) step. */
  async step(itemName, packageType, direction) {
    const label = direction > 0 ? "Increase by 0.25" : "Decrease by 0.25";
    await this.press(await this.lineControl(itemName, packageType, label));
  }

  async quantity(itemName, packageType) {
    const input = await this.lineControl(itemName, packageType, "Quantity");
    return this.session.command("GET", `/element/${input}/property/value`);
  }

  async setLineDiscount(itemName, packageType, amount) {
    const input = await this.lineControl(
      itemName,
      packageType,
      "Item Discount",
    );
    await retype(this.app, input, amount);
  }

  /** The cart's lines as shown: [{ name, sub, quantity }]. */
  cartLines() {
    return this.session.execute(
      `return [...document.querySelectorAll('.pos-cart .pos-line[data-line]')].map((l) => ({
         name: l.querySelector('.pos-line-name').textContent.trim(),
         sub: l.querySelector('.pos-line-sub').textContent.trim(),
         quantity: l.querySelector('[aria-label=Quantity]').value,
       }))`,
    );
  }

  /** The "Total to Pay" figure as shown, e.g. "₦17,800.00". */
  async totalToPay() {
    const [el] = await this.app.visible(
      `${CART}//*[@data-testid='total-to-pay']`,
    );
    return el ? (await this.session.elementText(el)).trim() : undefined;
  }

  async waitForTotal(text) {
    let shown;
    await waitFor(async () => (shown = await this.totalToPay()) === text, {
      what: `"Total to Pay" to read ${text}`,
    }).catch(async (err) => {
      err.message += ` (it reads ${shown}; cart ${JSON.stringify(await this.cartLines())})`;
      throw err;
    });
  }

  /** Opens the customer and discount details under "Subtotal" when they are folded. */
  /** Opens the cart's details; checks again after pressing, as the cart may re-render meanwhile. */
  async openDetails() {
    await waitFor(
      async () => {
        const [row] = await this.app.visible(
          `${CART}//button[contains(@class,'pos-subtotal-row')]`,
        );
        if (!row) return false;
        const expanded = await this.session.command(
          "GET",
          `/element/${row}/attribute/aria-expanded`,
        );
        if (expanded === "true") return true;
        await this.press(row);
        return false;
      },
      { interval: 500, what: "the cart details open" },
    );
  }

  async fillByLabel(label, value) {
    const input = await waitFor(
      async () =>
        (
          await this.app.visible(
            `${CART}//input[@aria-label=${xpathString(label)}]`,
          )
        )[0],
      { what: `the field "${label}" of the cart` },
    );
    await retype(this.app, input, value);
  }

  /** Names the walk-in customer (on a fresh sale); `save` ticks "Save as customer". */
  async walkIn({ name = "", phone = "", email = "", save = false } = {}) {
    await this.openDetails();
    await this.pressText("Walk-in", CART);
    await this.fillByLabel("Customer Name", name);
    if (phone) await this.fillByLabel("Phone No", phone);
    if (email) await this.fillByLabel("Email Address (Optional)", email);
    const [box] = await this.app.visible(
      `${CART}//label[normalize-space(.)='Save as customer']/input`,
    );
    if (
      (await this.session.command(
        "GET",
        `/element/${box}/property/checked`,
      )) !== save
    ) {
      await this.press(box);
    }
  }

  /** Presses a payment button: CASH, BANK, SPLIT, PARTIAL or DEBT. */
  async pay(method) {
    await this.pressText(method, `${CART}//*[@aria-label='Payment method']`);
  }

  async split(cash, bank) {
    await this.pay("SPLIT");
    await this.fillByLabel("Cash", cash);
    await this.fillByLabel("Bank", bank);
  }

  /** Presses "CHECKOUT & PRINT" and waits for the receipt. */
  async checkout() {
    await this.pressText("CHECKOUT & PRINT", CART);
    return this.waitForReceipt();
  }

  async waitForReceipt(timeout = 15000) {
    await waitFor(async () => (await this.app.visible(RECEIPT)).length > 0, {
      timeout,
      what: "the receipt",
    });
    return this.receipt();
  }

  /** What the receipt on screen shows. */
  receipt() {
    return this.session.execute(`
      const r = document.querySelector('[role=dialog][aria-label=Receipt]');
      if (!r) return null;
      // The text as written, not as styled (some captions are drawn in capitals).
      // Separate pieces of text stay apart ("Total Discount -₦500").
      const t = (sel, root = r) => {
        const el = root.querySelector(sel);
        if (!el) return null;
        const parts = [];
        const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) parts.push(walker.currentNode.textContent.trim());
        return parts.filter(Boolean).join(' ');
      };
      return {
        pending: !!r.querySelector('.receipt-pending'),
        business: t('.receipt-business'),
        cashier: t('.receipt-cashier'),
        receiptNo: t('.receipt-number'),
        customer: t('.receipt-customer'),
        customerPhone: t('.receipt-customer-phone'),
        lines: [...r.querySelectorAll('.receipt-line')].map((l) => ({
          name: t('.receipt-line-name', l),
          sub: t('.receipt-line-sub', l),
          quantity: t('.receipt-col-qty', l),
          unit: t('.receipt-col-unit', l),
          total: t('.receipt-line-total', l),
        })),
        discount: t('.receipt-discount'),
        total: t('.receipt-total-bar'),
        paidVia: t('.receipt-paid-via'),
        balance: t('.receipt-balance-box'),
      };`);
  }

  async closeReceipt() {
    await this.pressText("Close", RECEIPT);
    await waitFor(async () => (await this.app.visible(RECEIPT)).length === 0, {
      what: "the receipt to close",
    });
  }

  async saveDraft() {
    await this.pressText("Save as Draft", CART);
  }

  /** Opens "Drafts" and presses `action` ("Continue", "Save & Print", "Delete") on the draft `label`. */
  async draftAction(label, action) {
    const opener = await waitFor(
      async () =>
        (
          await this.app.visible(
            `${CART}//button[starts-with(normalize-space(.), 'Drafts')]`,
          )
        )[0],
      { what: "the Drafts button" },
    );
    await this.press(opener);
    const card = `${DRAFTS}//*[contains(@class,'pos-draft-card')][.//*[contains(@class,'pos-draft-label') and normalize-space(.)=${xpathString(label)}]]`;
    await this.pressText(action, card);
  }
}

/**
 * Waits for a complete PDF at `file` (the writer may still be appending) and
 * returns its bytes.
 */
export async function waitForPdf(file, timeout = 30000) {
  return waitFor(
    () => {
      if (!fs.existsSync(file)) return undefined;
      const bytes = fs.readFileSync(file);
      const head = bytes.subarray(0, 5).toString();
      const tail = bytes.subarray(Math.max(0, bytes.length - 32)).toString();
      return head === "%PDF-" && tail.includes("%%EOF") ? bytes : undefined;
    },
    { timeout, interval: 200, what: `a complete PDF at ${file}` },
  );
}

/** The page boxes of a PDF, in millimetres: [{ width, height }], one per page. */
export function pdfPageSizesMm(bytes) {
  const text = bytes.toString("latin1");
  const boxes = [
    ...text.matchAll(
      /\/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]/g,
    ),
  ];
  const mm = (pt) => (Number(pt) * 25.4) / 72;
  return boxes.map(([, x0, y0, x1, y1]) => ({
    width: mm(x1 - x0),
    height: mm(y1 - y0),
  }));
}
