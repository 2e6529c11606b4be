// @vitest-environment node
//
// The stylesheet in real Chromium, in an 800 × 600 window like the host's:
// what only a layout engine shows (where a fixed dialog lands, which page
// size a print honours).

import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium } from '@/core/test-support/live-service';

const STYLES = dirname(fileURLToPath(import.meta.url));

/** index.css with its imports laid in place (the font files are left out). */
function stylesheet(): string {
  const index = readFileSync(join(STYLES, 'index.css'), 'utf8');
  return index.replace(/@import '\.\/([\w-]+\.css)';/g, (_, name: string) =>
    name === 'fonts.css' ? '' : readFileSync(join(STYLES, name), 'utf8'),
  );
}

let browser: Browser;
let page: Page;

async function show(body: string): Promise<void> {
  await page.setContent(`<!doctype html><html><head><style>${stylesheet()}</style></head>
    <body><div id="root">${body}</div></body></html>`);
  // Every entrance animation has ended, as it has long before anyone opens a dialog.
  await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
}

describe('the stylesheet in Chromium', () => {
  beforeAll(async () => {
    browser = await launchChromium();
    page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  }, 60_000);

  afterAll(async () => {
    await browser?.close();
  });

  // A page sits in the workspace, right of the rail and below the header and
  // tab bar, and scrolls there; its dialogs must still cover the window.
  it.each([
    ['a page just opened', 0],
    ['a page scrolled down', 400],
  ])('a dialog of %s covers the whole window', async (_, scroll) => {
    await show(`
      <div class="workspace" style="position:absolute;left:220px;top:120px;width:560px;height:460px;overflow:auto">
        <div class="page">
          <div style="height:1500px">rows</div>
          <div class="modal-backdrop"><div class="modal-panel" role="dialog" style="width:900px;max-width:calc(100vw - 40px)">
            <h3 class="modal-title">Add Customer</h3><div class="modal-body" style="height:420px"></div>
          </div></div>
        </div>
      </div>`);
    await page.evaluate((y) => document.querySelector('.workspace')!.scrollTo(0, y), scroll);
    const rect = (selector: string) =>
      page.evaluate((s) => {
        const r = document.querySelector(s)!.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      }, selector);
    expect(await rect('.modal-backdrop')).toEqual({ x: 0, y: 0, width: 800, height: 600 });
    const panel = await rect('.modal-panel');
    expect([panel.x, panel.width]).toEqual([20, 760]);
    expect(panel.y).toBeGreaterThanOrEqual(0);
    expect(panel.y + panel.height).toBeLessThanOrEqual(600);
  });

  it('prints on 80 mm paper even before a receipt sets its own length', async () => {
    await show('<div class="receipt-modal-content">Ada Stores</div>');
    const pdf = (await page.pdf({ preferCSSPageSize: true })).toString('latin1');
    const boxes = [...pdf.matchAll(/\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/g)];
    expect(boxes.length).toBeGreaterThan(0);
    for (const [, width] of boxes) expect(Number(width)).toBeCloseTo((80 / 25.4) * 72, 0);
  });
});
