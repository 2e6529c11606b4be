// @vitest-environment node
//
// The checkout and its receipt in real Chromium: the built interface, served
// with a small stand-in for the business service on the same origin (the
// service's sales and customer routes are not part of this check). Covers
// what only a browser shows: the receipt printing alone on an 80 mm page,
// the PDF export (libraries loaded on demand) in the dark theme, a queued
// sale's receipt, and a draft that survives a restart.

import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import type { Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import {
  buildInterface,
  CHROMIUM,
  CHROMIUM_ARGS,
  requireChromium,
  serveStatic,
} from '@/core/test-support/live-service';

const indomie = {
  _id: 'i1',
  name: 'Indomie Chicken',
  quantityInCarton: 4,
  sellingPricePerCarton: 8000,
  quantityInPiece: 10,
  sellingPricePerPiece: 200,
};
const milo = { _id: 'i2', name: 'Milo 500g', barcode: '6151100000024', sellingPricePerPiece: 2500 };

let sales: Record<string, unknown>[] = [];

/** The stand-in service: just the answers the checkout and the frame read. */
function answer(method: string, path: string, body: unknown): [number, unknown] {
  const [route, query = ''] = path.split('?');
  const params = new URLSearchParams(query);
  if (route === '/business/profile')
    return [200, { data: { name: 'Ada Stores', branches: [{ _id: 'b1', name: 'Ikeja' }] } }];
  if (route === '/branches') return [200, { data: [{ _id: 'b1', branchName: 'Ikeja' }] }];
  if (route === '/categories/business') return [200, []];
  if (route === '/inventory') {
    const search = (params.get('search') ?? '').toLowerCase();
    return [200, { data: [indomie, milo].filter((i) => i.name.toLowerCase().includes(search)) }];
  }
  if (route === `/inventory/lookup/barcode/${milo.barcode}`) return [200, milo];
  if (route === '/sales' && method === 'POST') {
    const sale = {
      ...(body as object),
      _id: `65f0c2a1b3d4e5f6a7b8c9d${sales.length}`,
      invoiceNo: `INV-004${2 + sales.length}`,
      totalAmount: 10500,
      createdAt: new Date().toISOString(),
    };
    sales.push(sale);
    return [201, { data: sale }];
  }
  return [404, { message: 'Not found' }];
}

let work: string;
let server: Server;
let origin: string;
let browser: Browser;

describe('checkout and receipt in Chromium', () => {
  beforeAll(async () => {
    requireChromium();
    work = mkdtempSync(join(tmpdir(), 'mercavolt-checkout-'));
    const dist = join(work, 'dist');
    server = await serveStatic(dist, (req, res) => {
      const chunks: Buffer[] = [];
      req.on('data', (c: Buffer) => chunks.push(c));
      req.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        const [status, body] = answer(
          req.method ?? 'GET',
          (req.url ?? '').slice('/api/v1'.length),
          text ? JSON.parse(text) : undefined,
        );
        res.writeHead(status, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(body));
      });
    });
    origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
    await buildInterface(dist, `${origin}/api/v1`);
    browser = await chromium.launch({
      executablePath: CHROMIUM,
      headless: true,
      args: CHROMIUM_ARGS,
    });
  }, 240_000);

  afterAll(async () => {
    await browser?.close();
    await new Promise((ok) => server?.close(ok));
    if (work) rmSync(work, { recursive: true, force: true });
  });

  beforeEach(() => {
    sales = [];
  });

  /** A signed-in attendant with the checkout tab open; window.print only records the title. */
  async function openCheckout(): Promise<Page> {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(() => {
      const user = {
        _id: 'u1',
        name: 'Bola',
        role: 'SHOP_ATTENDANT',
        branchId: 'b1',
        customPermissions: { create_sales: true, apply_single_item_discount: true },
      };
      localStorage.setItem('mercavolt-auth-fallback:access_token', 'token-1');
      localStorage.setItem('mercavolt-auth-fallback:user_json', JSON.stringify(user));
      localStorage.setItem(
        'mercavolt-workspace',
        JSON.stringify({
          state: { openTabs: [{ id: 'pos', title: 'POS' }], activeTabId: 'pos' },
          version: 0,
        }),
      );
      const printed: string[] = [];
      (window as unknown as { printed: string[] }).printed = printed;
      window.print = () => void printed.push(document.title);
    });
    const page = await context.newPage();
    await page.goto(`${origin}/`);
    await page.getByRole('heading', { name: 'Point of Sale' }).waitFor();
    await page.locator('.pos-product-card', { hasText: 'Indomie Chicken' }).waitFor();
    return page;
  }

  const line = (page: Page, key: string) => page.locator(`[data-line="${key}"]`);

  async function fillCart(page: Page) {
    const barcode = page.getByPlaceholder('Scan or enter barcode…');
    await barcode.fill(milo.barcode);
    await barcode.press('Enter');
    await line(page, 'i2-piece').waitFor();
    await page.getByPlaceholder('Search products…').fill('indomie');
    await page.locator('.pos-product-card', { hasText: 'Milo' }).waitFor({ state: 'detached' });
    const card = page.locator('.pos-product-card', { hasText: 'Indomie Chicken' });
    await card.getByRole('button', { name: /^Carton:/ }).click();
    await line(page, 'i1-carton').getByTitle('Increase by 0.25').click();
    for (let i = 0; i < 3; i++) await card.getByRole('button', { name: /^Piece:/ }).click();
    await line(page, 'i1-piece').getByLabel('Item Discount').fill('100');
    await line(page, 'i2-piece').getByTitle('Remove item').click();
  }

  it('sells 1.25 cartons and 3 pieces by split payment; the receipt prints alone at 80 mm and exports a PDF', async () => {
    const page = await openCheckout();
    await fillCart(page);
    await page.getByRole('button', { name: 'SPLIT' }).click();
    await page.getByLabel('Cash', { exact: true }).fill('6000');
    await page.getByLabel('Bank', { exact: true }).fill('4500');
    await page.getByRole('button', { name: 'CHECKOUT & PRINT' }).click();
    const receipt = page.locator('#printable-receipt');
    await receipt.getByText('INV-0042').waitFor();

    expect(sales).toHaveLength(1);
    expect(sales[0]).toMatchObject({
      items: [
        { itemId: 'i1', quantity: 1.25, packageType: 'carton', sellingPrice: 8000, discount: 0 },
        { itemId: 'i1', quantity: 3, packageType: 'piece', sellingPrice: 200, discount: 100 },
      ],
      paymentMethod: 'bank',
      isSplitPayment: true,
      splitPayment: { cash: 6000, bank: 4500 },
    });
    const text = await receipt.textContent();
    for (const part of [
      'Ada Stores',
      'Ikeja',
      'Served By: Bola',
      '₦10,000',
      '₦500',
      'TOTAL₦10,500',
      'Cash: ₦6,000',
      'Bank: ₦4,500',
    ])
      expect(text).toContain(part);

    await page.getByRole('button', { name: 'Print Receipt', exact: true }).click();
    expect(await page.evaluate(() => (window as unknown as { printed: string[] }).printed)).toEqual(
      ['Receipt_INV-0042'],
    );
    expect(await page.title()).not.toBe('Receipt_INV-0042');

    // On paper: one 80 mm page as long as the receipt, with nothing else on it.
    const pdf = (await page.pdf({ preferCSSPageSize: true })).toString('latin1');
    const boxes = [...pdf.matchAll(/\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/g)];
    expect(boxes).toHaveLength(1);
    expect(Number(boxes[0]![1])).toBeCloseTo((80 / 25.4) * 72, 0);
    await page.emulateMedia({ media: 'print' });
    const printed = await page.evaluate(() => {
      const card = document.querySelector('.receipt-modal-content')!.getBoundingClientRect();
      const shown = (sel: string) => {
        const el = document.querySelector(sel);
        return !!el && getComputedStyle(el).display !== 'none';
      };
      return {
        left: card.left,
        top: card.top,
        frame: shown('#root'),
        toolbar: shown('.receipt-toolbar'),
      };
    });
    expect(printed).toMatchObject({ left: 0, top: 0, frame: false, toolbar: false });
    await page.emulateMedia({ media: 'screen' });

    // The dark theme does not reach the receipt: its text stays dark on white.
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    const colours = await page.evaluate(() =>
      ['.receipt-business', '.receipt-line-name', '.receipt-number'].map(
        (sel) => getComputedStyle(document.querySelector(sel)!).color,
      ),
    );
    expect(colours).toEqual(['rgb(30, 41, 59)', 'rgb(30, 41, 59)', 'rgb(30, 41, 59)']);

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Export PDF' }).click(),
    ]);
    expect(download.suggestedFilename()).toBe('Receipt_INV-0042.pdf');
    const file = readFileSync((await download.path())!);
    const image = pdfImage(file);
    expect(file.subarray(0, 5).toString()).toBe('%PDF-');
    expect(file.toString('latin1')).toMatch(/\/MediaBox \[0 0 595\.2\d+ 841\.8\d+\]/);
    // Rendered at 750 px and scale 3, with dark text on a white ground.
    expect(image.width).toBe(2250);
    expect(image.darkShare).toBeGreaterThan(0.01);
    expect(image.lightShare).toBeGreaterThan(0.5);
    await page.getByRole('button', { name: 'Export PDF' }).waitFor();
    await page.context().close();
  }, 120_000);

  it('offline, completes the sale with a pending receipt whose notice does not print', async () => {
    const page = await openCheckout();
    await page.route('**/api/v1/sales', (route) => route.abort('internetdisconnected'));
    await fillCart(page);
    await page.getByRole('button', { name: 'CHECKOUT & PRINT' }).click();
    const notice = page.getByText('⚠ PENDING SYNC — will upload once back online');
    await notice.waitFor();
    expect(await page.locator('#printable-receipt .receipt-number').textContent()).toMatch(
      /^PENDING-\d+$/,
    );
    // Kept on disk, in the outbox's IndexedDB database, before the receipt showed.
    const queued = await page.evaluate(
      () =>
        new Promise<{ kind: string; id: string }[]>((resolve, reject) => {
          const open = indexedDB.open('mercavolt-outbox');
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const all = open.result.transaction('entries').objectStore('entries').getAll();
            all.onsuccess = () => resolve(all.result as { kind: string; id: string }[]);
            all.onerror = () => reject(all.error);
          };
        }),
    );
    expect(queued.map((e) => e.kind)).toEqual(['sale']);
    expect(queued[0]!.id).toMatch(/^PENDING-\d+$/);
    await page.emulateMedia({ media: 'print' });
    expect(await notice.isVisible()).toBe(false);
    await page.context().close();
  }, 120_000);

  it('keeps a draft across a restart and checks it out', async () => {
    const page = await openCheckout();
    await fillCart(page);
    await page.getByRole('button', { name: 'Save as Draft' }).click();
    await page.getByText('CART EMPTY').waitFor();
    await page.reload();
    await page.getByRole('button', { name: 'Drafts (1)' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Walk-in — 2 items').waitFor();
    await dialog.getByRole('button', { name: 'Continue' }).click();
    await line(page, 'i1-carton').waitFor();
    expect(await line(page, 'i1-carton').getByLabel('Quantity').inputValue()).toBe('1.25');
    await page.getByRole('button', { name: 'CHECKOUT & PRINT' }).click();
    await page.locator('#printable-receipt').getByText('INV-0042').waitFor();
    expect(sales[0]).toMatchObject({ paymentMethod: 'cash', customerName: 'Walk-in Customer' });
    await page.context().close();
  }, 120_000);
});

/**
 * The receipt image inside the exported PDF: its width and the share of dark
 * and light pixels, read by undoing jsPDF's Flate compression and the PNG row
 * filters it keeps.
 */
function pdfImage(pdf: Buffer): { width: number; darkShare: number; lightShare: number } {
  const text = pdf.toString('latin1');
  const head =
    /\/Subtype \/Image[^]*?\/Width (\d+)[^]*?\/Height (\d+)[^]*?\/ColorSpace \/DeviceRGB[^]*?\/Length (\d+)[^]*?stream\r?\n/.exec(
      text,
    );
  if (!head) throw new Error('no RGB image in the PDF');
  const [, w, h, len] = head.map(Number) as [number, number, number, number];
  const start = head.index + head[0].length;
  const raw = inflateSync(pdf.subarray(start, start + len));
  const stride = w * 3;
  const rows: Uint8Array[] = [];
  let prev = new Uint8Array(stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)]!;
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = new Uint8Array(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= 3 ? row[x - 3]! : 0;
      const b = prev[x]!;
      const c = x >= 3 ? prev[x - 3]! : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c);
        const pb = Math.abs(a - c);
        const pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = (src[x]! + p) & 0xff;
    }
    rows.push(row);
    prev = row;
  }
  let dark = 0;
  let light = 0;
  for (const row of rows) {
    for (let x = 0; x < stride; x += 3) {
      const lum = 0.299 * row[x]! + 0.587 * row[x + 1]! + 0.114 * row[x + 2]!;
      if (lum < 100) dark++;
      else if (lum > 240) light++;
    }
  }
  return { width: w, darkShare: dark / (w * h), lightShare: light / (w * h) };
}
