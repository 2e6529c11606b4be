// @vitest-environment node
//
// The face that draws the first screen before Inter has loaded, in real
// Chromium: for every weight the stylesheet uses, a line set in it is as wide
// and as tall as the same line in Inter, so the swap moves nothing.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium } from '@/core/test-support/live-service';

const STYLES = dirname(fileURLToPath(import.meta.url));
const interFile = (subset: string, weight: number) =>
  createRequire(import.meta.url).resolve(
    `@fontsource/inter/files/inter-${subset}-${weight}-normal.woff2`,
  );
/** Inter's own files as fonts.css gives them: the extended set for the naira sign. */
const SUBSETS = [
  ['latin', 'U+0000-00FF, U+2000-206F'],
  ['latin-ext', 'U+20A0-20AB, U+20AD-20C0'],
] as const;

/** fonts.css's fallback faces only (Inter's own are added from their files). */
function fallbackFaces(): string {
  const css = readFileSync(join(STYLES, 'fonts.css'), 'utf8');
  return (css.match(/@font-face\s*{[^}]*}/g) ?? [])
    .filter((rule) => rule.includes("'Inter Fallback'"))
    .join('\n');
}

/**
 * Lines and how far (of its width in Inter) each may stray. Words match
 * closely; runs of figures less so (DejaVu's bold figures are narrower
 * beside its letters than Inter's), and by the time the workspace shows
 * amounts Inter has usually loaded.
 */
const LINES: readonly (readonly [string, number])[] = [
  ['Sign in to your POS business', 0.02],
  ["Don't have an account? Register", 0.02],
  ['Walk-in Customer — 12 items, 3 cartons of Milo 500g', 0.02],
  ['Subtotal ₦45,600.00 · Cash ₦50,000 · Change ₦4,400', 0.05],
];
const WEIGHTS = [300, 400, 500, 600, 700, 800];

let browser: Browser;
let page: Page;

describe('the fallback face beside Inter', () => {
  beforeAll(async () => {
    browser = await launchChromium();
    page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    await page.setContent(`<!doctype html><html><head><style>${fallbackFaces()}</style></head>
      <body style="margin:0"></body></html>`);
    for (const weight of WEIGHTS) {
      for (const [subset, unicodeRange] of SUBSETS) {
        const bytes = [...readFileSync(interFile(subset, weight))];
        await page.evaluate(
          async ({ bytes, weight, unicodeRange }) => {
            const face = new FontFace('Inter', new Uint8Array(bytes), {
              weight: String(weight),
              unicodeRange,
            });
            document.fonts.add(await face.load());
          },
          { bytes, weight, unicodeRange },
        );
      }
    }
  }, 60_000);

  afterAll(async () => {
    await browser?.close();
  });

  it.each(WEIGHTS)(
    'weight %i keeps each line near its width in Inter, and at its height',
    async (weight) => {
      const boxes = await page.evaluate(
        async ({ lines, weight }) => {
          const measure = async (family: string) => {
            document.body.innerHTML = lines
              .map(
                (line) =>
                  `<div><span style="font: ${weight} 14px/normal ${family}; white-space: nowrap">${line}</span></div>`,
              )
              .join('');
            await document.fonts.ready;
            return [...document.querySelectorAll('span')].map((s) => {
              const r = s.getBoundingClientRect();
              return { width: r.width, height: r.height };
            });
          };
          const inter = await measure("'Inter'");
          const fallback = await measure("'Inter Fallback'");
          const used = await document.fonts.check(`${weight} 14px 'Inter Fallback'`);
          return { inter, fallback, used };
        },
        { lines: LINES.map(([line]) => line), weight },
      );
      expect(boxes.used).toBe(true);
      boxes.inter.forEach((inter, i) => {
        const fallback = boxes.fallback[i]!;
        const [line, tolerance] = LINES[i]!;
        expect(Math.abs(fallback.width - inter.width) / inter.width, line).toBeLessThan(tolerance);
        expect(Math.abs(fallback.height - inter.height), line).toBeLessThanOrEqual(1);
      });
    },
  );
});
