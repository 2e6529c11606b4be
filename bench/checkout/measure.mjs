// One sale at the checkout, end to end, over a large stock: from the press of
// "CHECKOUT & PRINT" to the receipt painted on screen, beside the service's own
// time for the POST /sales of the same sales (its access log).
//
// A fresh service on a free loopback port is given a business and N items
// through its API; the interface is built against that service and opened in
// Chromium, signed in as the owner with the checkout tab open. Each run puts
// one piece of a stocked item into the cart, then times the press inside the
// page: the receipt counts as shown when the frame that first holds it has
// been produced. Prints figures; passes or fails nothing.
//
//   node measure.mjs <repo-root> [--items N] [--runs N] [--trace DIR]
//
// --trace DIR records the timed sales in a Chromium performance trace
// (DIR/trace.json, with a mark at each press and each receipt painted) and
// a CPU profile of the page (DIR/page.cpuprofile); trace-summary.mjs reads
// them back as where the time between the marks goes.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [rootArg, ...rest] = process.argv.slice(2);
const root = path.resolve(rootArg);
const option = (name, fallback) => {
  const at = rest.indexOf(name);
  return at >= 0 ? Number(rest[at + 1]) : fallback;
};
const ITEMS = option('--items', 100000);
const RUNS = option('--runs', 60);
const traceAt = rest.indexOf('--trace');
const TRACE_DIR = traceAt >= 0 ? path.resolve(rest[traceAt + 1]) : null;
const WARMUP = 5;

const uiDir = path.join(root, 'ui');
const { chromium } = createRequire(path.join(uiDir, 'package.json'))('playwright-core');
const serverBinary = path.join(root, 'build', 'mercavolt-server');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mercavolt-checkout-bench-'));
const dataDir = path.join(work, 'data');
const dist = path.join(work, 'dist');
const children = [];
process.on('exit', () => {
  for (const c of children) c.kill('SIGTERM');
  fs.rmSync(work, { recursive: true, force: true });
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
};

function serveDist() {
  const server = http.createServer((req, res) => {
    const clean = path.normalize(decodeURIComponent((req.url ?? '/').split('?')[0]));
    let file = path.join(dist, clean);
    if (
      !file.startsWith(dist + path.sep) ||
      !fs.existsSync(file) ||
      fs.statSync(file).isDirectory()
    )
      file = path.join(dist, 'index.html');
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
    });
    res.end(fs.readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// The service's access log lines "POST /sales 201 3.2ms", in order.
const saleTimes = [];
function startService(origin) {
  return new Promise((ok, fail) => {
    const child = spawn(
      serverBinary,
      ['--data-dir', dataDir, '--port', '0', '--cors-origin', origin, '--access-log'],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    children.push(child);
    let out = '';
    let started = false;
    const onData = (d) => {
      out += d.toString();
      let nl;
      while ((nl = out.indexOf('\n')) >= 0) {
        const line = out.slice(0, nl);
        out = out.slice(nl + 1);
        const sale = /^POST \/api\/v1\/sales 201 ([\d.]+)ms/.exec(line);
        if (sale) saleTimes.push(Number(sale[1]));
        const m = /listening on (http:\/\/\S+\/api\/v1)/.exec(line);
        if (m && !started) {
          started = true;
          ok(m[1]);
        }
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => started || fail(new Error(`service ended (${code})`)));
  });
}

function run(cmd, args, env) {
  return new Promise((ok, fail) => {
    const child = spawn(cmd, args, {
      cwd: uiDir,
      env,
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let err = '';
    child.stderr.on('data', (d) => (err += d));
    child.on('exit', (code) => (code === 0 ? ok() : fail(new Error(`${cmd} failed: ${err}`))));
  });
}

const agent = new http.Agent({ keepAlive: true, maxSockets: 8 });
function call(api, method, route, body, token) {
  const url = new URL(api + route);
  const data = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((ok, fail) => {
    const req = http.request(
      url,
      {
        method,
        agent,
        headers: {
          'Content-Type': 'application/json',
          ...(data ? { 'Content-Length': Buffer.byteLength(data) } : {}),
          ...(token ? { Authorization: `Bearer ${token}` } : {}),
        },
      },
      (res) => {
        let text = '';
        res.on('data', (c) => (text += c));
        res.on('end', () => {
          const parsed = text ? JSON.parse(text) : null;
          if (res.statusCode >= 300)
            fail(new Error(`${method} ${route}: ${res.statusCode} ${text}`));
          else ok(parsed);
        });
      },
    );
    req.on('error', fail);
    req.end(data);
  });
}

function temporaryPassword() {
  const outbox = path.join(dataDir, 'outbox');
  for (const f of fs.existsSync(outbox) ? fs.readdirSync(outbox) : []) {
    const m = /Temporary password: (\S+)/.exec(fs.readFileSync(path.join(outbox, f), 'utf8'));
    if (m) return m[1];
  }
  throw new Error('no temporary password in the outbox');
}

async function owner(api) {
  await call(api, 'POST', '/business/register', {
    businessName: 'Bench Stores',
    businessEmail: 'shop@bench.ng',
    businessPhone: '08030000000',
    ownerName: 'Bench Owner',
    ownerEmail: 'owner@bench.ng',
  });
  const first = await call(api, 'POST', '/auth/login', {
    email: 'owner@bench.ng',
    password: temporaryPassword(),
  });
  const password = 'Bench#pass1';
  await call(
    api,
    'POST',
    '/users/change-password',
    { newPassword: password },
    first.data.accessToken,
  );
  const session = await call(api, 'POST', '/auth/login', {
    email: 'owner@bench.ng',
    password,
  });
  return session.data;
}

const BRANDS = ['Golden', 'Dangote', 'Honeywell', 'Mama', 'Power', 'Indomie', 'Peak', 'Dano'];
const PRODUCTS = ['Rice', 'Semolina', 'Noodles', 'Milk', 'Sugar', 'Flour', 'Oil', 'Pasta'];
const SIZES = ['50g', '120g', '500g', '1kg', '5kg', '25kg', '1L', '5L'];

async function seed(api, token, branchId) {
  const started = Date.now();
  let next = 0;
  const one = async () => {
    while (next < ITEMS) {
      const i = next++;
      await call(
        api,
        'POST',
        '/inventory',
        {
          name: `${BRANDS[i % 8]} ${PRODUCTS[(i >> 3) % 8]} ${SIZES[(i >> 6) % 8]} ${i}`,
          branchId,
          totalQuantity: 1000,
          quantityInPiece: 1000,
          sellingPricePerPiece: 100 + (i % 5000),
        },
        token,
      );
      if (i % 10000 === 9999) process.stdout.write(`  ${i + 1} items\n`);
    }
  };
  await Promise.all(Array.from({ length: 4 }, one));
  return (Date.now() - started) / 1000;
}

function percentiles(values) {
  const s = [...values].sort((a, b) => a - b);
  const at = (p) => s[Math.min(s.length - 1, Math.floor((s.length * p) / 100))];
  return { p50: at(50), p95: at(95) };
}

async function main() {
  if (!fs.existsSync(serverBinary)) throw new Error(`${serverBinary} is missing: run make build`);
  const web = await serveDist();
  const origin = `http://127.0.0.1:${web.address().port}`;
  const api = await startService(origin);
  const session = await owner(api);
  const branchId = session.user.business.branches[0]._id;
  console.log(`Mercavolt checkout benchmark: ${ITEMS} items in one branch, ${RUNS} sales timed`);
  // The item every timed sale sells, made first so a search finds it among the rest.
  await call(
    api,
    'POST',
    '/inventory',
    {
      name: 'Zobo Bench Special',
      branchId,
      totalQuantity: 100000,
      quantityInPiece: 100000,
      sellingPricePerPiece: 1250,
    },
    session.accessToken,
  );
  const [seconds] = await Promise.all([
    seed(api, session.accessToken, branchId),
    run(
      process.execPath,
      [
        path.join(uiDir, 'node_modules/vite/bin/vite.js'),
        'build',
        '--outDir',
        dist,
        '--emptyOutDir',
        '--logLevel',
        'error',
      ],
      { ...process.env, VITE_API_BASE_URL: api },
    ),
  ]);
  console.log(`  seeded over the API in ${seconds.toFixed(1)} s`);

  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: 800, height: 600 },
    });
    await context.addInitScript(
      ({ access, refresh, user }) => {
        localStorage.setItem('mercavolt-auth-fallback:access_token', access);
        localStorage.setItem('mercavolt-auth-fallback:refresh_token', refresh);
        localStorage.setItem('mercavolt-auth-fallback:user_json', user);
        localStorage.setItem(
          'mercavolt-workspace',
          JSON.stringify({
            state: {
              // An owner's workspace always holds the dashboard; the
              // checkout is the tab in front.
              openTabs: [
                { id: 'dashboard', title: 'Dashboard' },
                { id: 'pos', title: 'POS' },
              ],
              activeTabId: 'pos',
            },
            version: 0,
          }),
        );
        window.print = () => {};
      },
      {
        access: session.accessToken,
        refresh: session.refreshToken,
        user: JSON.stringify(session.user),
      },
    );
    const page = await context.newPage();
    await page.goto(`${origin}/`);
    await page.getByRole('heading', { name: 'Point of Sale' }).waitFor({ timeout: 60000 });
    await page.getByPlaceholder('Search products…').fill('Zobo Bench');
    const piece = page
      .locator('.pos-product-card', { hasText: 'Zobo Bench Special' })
      .getByRole('button', { name: /^Piece:/ });
    await piece.waitFor({ timeout: 60000 });

    let profiler = null;
    const endToEnd = [];
    // Where the time goes: press to the request's start, the request itself
    // (a preflight included), and the answer to the receipt painted.
    const beforeRequest = [];
    const request = [];
    const afterAnswer = [];
    const painting = [];
    for (let i = 0; i < WARMUP + RUNS; i++) {
      if (TRACE_DIR && i === WARMUP) {
        fs.mkdirSync(TRACE_DIR, { recursive: true });
        profiler = await context.newCDPSession(page);
        await profiler.send('Profiler.enable');
        await profiler.send('Profiler.setSamplingInterval', { interval: 100 });
        await profiler.send('Profiler.start');
        await browser.startTracing(page, {
          path: path.join(TRACE_DIR, 'trace.json'),
          categories: [
            'devtools.timeline',
            'disabled-by-default-devtools.timeline',
            'blink.user_timing',
            'v8.execute',
          ],
        });
      }
      // A plain click on the button, wherever the layout puts it at this size.
      await piece.evaluate((b) => b.click());
      await page.locator('[data-line]').first().waitFor();
      const ms = await page.evaluate(
        () =>
          new Promise((done, fail) => {
            const button = [...document.querySelectorAll('button')].find(
              (b) => b.textContent?.trim() === 'CHECKOUT & PRINT',
            );
            if (!button) return fail(new Error('no CHECKOUT & PRINT button'));
            const shown = () => document.querySelector('#printable-receipt');
            performance.mark('checkout-press');
            const t0 = performance.now();
            performance.clearResourceTimings();
            const observer = new MutationObserver(() => {
              if (!shown()) return;
              observer.disconnect();
              const inDocument = performance.now() - t0;
              // The frame that holds the receipt is produced once this
              // frame's callbacks are done; a task queued from inside
              // requestAnimationFrame runs after it.
              requestAnimationFrame(() =>
                setTimeout(() => {
                  const total = performance.now() - t0;
                  performance.mark('checkout-painted');
                  const post = performance
                    .getEntriesByType('resource')
                    .filter((r) => /\/sales$/.test(r.name))
                    .map((r) => ({
                      start: r.startTime - t0,
                      end: r.responseEnd - t0,
                    }));
                  done({ total, inDocument, post });
                }, 0),
              );
            });
            observer.observe(document.body, { childList: true, subtree: true });
            button.click();
            setTimeout(() => fail(new Error('no receipt within 10 s')), 10000);
          }),
      );
      if (i >= WARMUP) {
        endToEnd.push(ms.total);
        const last = ms.post.at(-1);
        if (last) {
          beforeRequest.push(ms.post[0].start);
          request.push(last.end - ms.post[0].start);
          afterAnswer.push(ms.inDocument - last.end);
          painting.push(ms.total - ms.inDocument);
        }
      }
      await page
        .locator('#printable-receipt')
        .getByText('INV-', { exact: false })
        .first()
        .waitFor();
      await page.getByRole('button', { name: 'Close', exact: true }).click();
      await page.locator('#printable-receipt').waitFor({ state: 'detached' });
    }
    if (profiler) {
      await browser.stopTracing();
      const { profile } = await profiler.send('Profiler.stop');
      fs.writeFileSync(path.join(TRACE_DIR, 'page.cpuprofile'), JSON.stringify(profile));
    }
    // Let the last access-log lines arrive.
    await new Promise((ok) => setTimeout(ok, 200));
    const service = saleTimes.slice(WARMUP);
    if (service.length !== RUNS)
      throw new Error(`expected ${RUNS} timed sales on the service, saw ${service.length}`);

    const e = percentiles(endToEnd);
    const s = percentiles(service);
    const row = (what, f, goal = '') =>
      console.log(
        `  ${what.padEnd(44)} p50 ${f.p50.toFixed(2).padStart(7)} ms  p95 ${f.p95.toFixed(2).padStart(7)} ms${goal}`,
      );
    row('press to receipt shown (Chromium)', e, '   (goal: p95 <= 25 ms)');
    row('POST /sales inside the service', s);
    if (request.length === endToEnd.length) {
      row('  of which: press to request sent', percentiles(beforeRequest));
      row('            request on the wire', percentiles(request));
      row('            answer to receipt in the page', percentiles(afterAnswer));
      row('            receipt in the page to painted', percentiles(painting));
    }
    console.log(
      `  ratio end-to-end / service: p50 ${(e.p50 / s.p50).toFixed(1)}x  p95 ${(e.p95 / s.p95).toFixed(1)}x`,
    );
  } finally {
    await browser.close();
    web.close();
    agent.destroy();
  }
}

main().then(
  () => process.exit(0),
  (err) => {
    console.error(err);
    process.exit(1);
  },
);
