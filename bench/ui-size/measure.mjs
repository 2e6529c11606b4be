// What the interface makes the web view load before the sign-in screen's
// "Sign in to your POS business" is first painted, and how big that is once
// Brotli-compressed (quality 11, as the host embeds its files).
//
// dist/ is served over loopback HTTP and opened in Chromium. An init script
// marks the end of the first frame that shows the text: whatever that frame
// needed (documents, scripts, stylesheets, and every typeface its layout
// asked for, webfonts included, whether or not they had arrived) was
// requested before that moment. The page's resource timing says which files
// those were; each is read from dist/ and compressed here. Typefaces still
// loading at that frame are waited for, and counted; files first requested
// after it (a webfont the interface asks for once the screen is up, chunks
// fetched ahead for later screens) are listed but not counted.
//
//   node measure.mjs <dist-dir> <ui-dir> <reference-bytes>
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import zlib from 'node:zlib';

const [distArg, uiDir, referenceArg] = process.argv.slice(2);
const dist = path.resolve(distArg);
const reference = Number(referenceArg);
const { chromium } = createRequire(path.join(path.resolve(uiDir), 'package.json'))(
  'playwright-core',
);

const TEXT = 'Sign in to your POS business';
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Like the host: a known file by its path, anything else is the document.
function fileFor(urlPath) {
  const clean = path.normalize(decodeURIComponent(urlPath)).replace(/^(\.\.[/\\])+/, '');
  const file = path.join(dist, clean);
  if (file.startsWith(dist + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile()) {
    return file;
  }
  return path.join(dist, 'index.html');
}

const server = http.createServer((req, res) => {
  const file = fileFor(new URL(req.url, 'http://x').pathname);
  res.writeHead(200, {
    'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream',
    'cache-control': 'no-store',
  });
  res.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// Playwright gives the browser a fresh profile of its own.
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
});
let loaded;
try {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.addInitScript((text) => {
    const observer = new MutationObserver(() => {
      if (!document.body || !document.body.textContent.includes(text)) return;
      observer.disconnect();
      // A task queued from inside requestAnimationFrame runs after that frame
      // is produced. The first frame with the text has laid it out and so
      // asked for its typefaces; any of them still loading then are awaited
      // so that the run ends with the screen as that frame meant it.
      requestAnimationFrame(() =>
        setTimeout(async () => {
          const frameAt = performance.now();
          const loading = [...document.fonts].filter((face) => face.status === 'loading');
          await Promise.allSettled(loading.map((face) => face.loaded));
          window.__signInPaintedAt = frameAt;
        }, 0),
      );
    });
    observer.observe(document, { childList: true, subtree: true, characterData: true });
  }, TEXT);
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.__signInPaintedAt !== undefined, null, {
    timeout: 60000,
  });
  // A moment more, so that what comes after the paint shows in the listing.
  await page.waitForTimeout(1500);
  loaded = await page.evaluate(() => {
    const paintedAt = window.__signInPaintedAt;
    // The page icon is for a browser's tab strip; the host keeps no icon
    // store and never fetches it.
    const icons = new Set([...document.querySelectorAll('link[rel~=icon]')].map((l) => l.href));
    const entries = performance.getEntriesByType('resource');
    return {
      before: entries
        .filter((e) => e.startTime <= paintedAt && !icons.has(e.name))
        .map((e) => e.name),
      after: entries
        .filter((e) => e.startTime > paintedAt && !icons.has(e.name))
        .map((e) => e.name),
      icons: entries.filter((e) => icons.has(e.name)).map((e) => e.name),
    };
  });
} finally {
  await browser.close();
  server.close();
}

const brotli = (bytes) =>
  zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }).length;

const local = (url) => url.startsWith(origin);
const outside = [...loaded.before, ...loaded.after].filter((url) => !local(url));
const rows = [`${origin}/index.html`, ...loaded.before.filter(local)].map((url) => {
  const file = fileFor(new URL(url).pathname);
  const bytes = fs.readFileSync(file);
  return { name: path.relative(dist, file), raw: bytes.length, br: brotli(bytes) };
});

const figure = (n, width) => n.toLocaleString('en').padStart(width);
const line = (name, raw, br) => `  ${name.padEnd(48)}${figure(raw, 10)} raw ${figure(br, 9)} br`;
const total = rows.reduce((sum, r) => sum + r.br, 0);
const raw = rows.reduce((sum, r) => sum + r.raw, 0);
console.log(`loaded before "${TEXT}" is painted (Brotli q11):`);
for (const r of rows) console.log(line(r.name, r.raw, r.br));
console.log(line('total', raw, total));
console.log(`reference build: ${reference.toLocaleString('en')} br`);
console.log(`ratio: ${(total / reference).toFixed(3)} (goal ≤ 0.20)`);

// The chart library's chunk, found by a message of its own that minifying
// keeps. It belongs to the pages that draw charts and must not be in the
// first load; its size is printed beside the first load's.
const CHART_MARK = 'Canvas is already in use';
const assets = path.join(dist, 'assets');
const chartChunks = fs
  .readdirSync(assets)
  .filter((f) => f.endsWith('.js'))
  .filter((f) => fs.readFileSync(path.join(assets, f), 'utf8').includes(CHART_MARK))
  .map((f) => {
    const bytes = fs.readFileSync(path.join(assets, f));
    return { name: `assets/${f}`, raw: bytes.length, br: brotli(bytes) };
  });
for (const c of chartChunks) console.log(line(`chart chunk, on demand: ${c.name}`, c.raw, c.br));
if (chartChunks.length === 0) console.log('no chart chunk found in dist/');
const chartFirst = rows.filter((r) => chartChunks.some((c) => c.name === r.name));
if (chartFirst.length) {
  console.log(`the chart library IS in the first load: ${chartFirst.map((r) => r.name).join(', ')}`);
  process.exitCode = 1;
} else {
  console.log('the chart library is not in the first load');
}
const paths = (urls) => urls.map((u) => (local(u) ? new URL(u).pathname : u)).join(', ');
if (loaded.icons.length) {
  console.log(`not counted: the page icon (${paths(loaded.icons)}), which the host never fetches`);
}
if (loaded.after.length)
  console.log(`requested after the paint (not counted): ${paths(loaded.after)}`);
if (outside.length) console.log(`requests outside the interface files: ${paths(outside)}`);
