// Runs the real business service and the built interface on loopback for the
// browser checks: the service on a free port with a fresh data directory, the
// interface built against it and served from a second free port (the page's
// origin, which the service is told to accept).

import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser } from 'playwright-core';

const UI_ROOT = resolve(fileURLToPath(new URL('.', import.meta.url)), '../../..');
const SERVICE_BINARY = resolve(UI_ROOT, '../build/mercavolt-server');
export const CHROMIUM = '/usr/bin/chromium';

/** Chromium flags that keep a headless run quiet and self-contained. */
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// The browser checks fail rather than skip when what they drive is missing: a
// skipped check reads as a passed one in a summary nobody opens.

/** Throws, naming the fix, when Chromium is not installed. */
export function requireChromium(): void {
  if (!existsSync(CHROMIUM)) {
    throw new Error(`Chromium is missing at ${CHROMIUM}: install Debian's chromium package`);
  }
}

/** Starts headless Chromium with the quiet flags, failing plainly when it is missing. */
export function launchChromium(): Promise<Browser> {
  requireChromium();
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
}

/** Throws, naming the fix, when Chromium or the built service is missing. */
export function requireLiveService(): void {
  requireChromium();
  if (!existsSync(SERVICE_BINARY)) {
    throw new Error(
      `The service binary is missing at ${SERVICE_BINARY}: build it first (make build)`,
    );
  }
}

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
};

export interface LiveStack {
  pageUrl: string;
  apiUrl: string;
  dataDir: string;
  /** Texts of the mails the service wrote to its outbox for `to`, oldest first. */
  mailsTo: (to: string) => string[];
  stop: () => Promise<void>;
}

function run(cmd: string, args: string[], env: NodeJS.ProcessEnv): Promise<void> {
  return new Promise((ok, fail) => {
    const child = spawn(cmd, args, { cwd: UI_ROOT, env, stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    child.stderr?.on('data', (d: Buffer) => (err += d.toString()));
    child.on('error', fail);
    child.on('exit', (code) => (code === 0 ? ok() : fail(new Error(`${cmd} failed: ${err}`))));
  });
}

function startService(
  dataDir: string,
  origin: string,
  extra: string[],
): Promise<{ child: ChildProcess; apiUrl: string }> {
  return new Promise((ok, fail) => {
    const child = spawn(
      SERVICE_BINARY,
      ['--data-dir', dataDir, '--port', '0', '--cors-origin', origin, ...extra],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    let out = '';
    const timer = setTimeout(() => fail(new Error(`service did not start: ${out}`)), 20000);
    const onData = (d: Buffer) => {
      out += d.toString();
      const m = /listening on (http:\/\/\S+\/api\/v1)/.exec(out);
      if (m?.[1]) {
        clearTimeout(timer);
        ok({ child, apiUrl: m[1] });
      }
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', onData);
    child.on('exit', (code) => fail(new Error(`service ended (${code}): ${out}`)));
  });
}

/** Answers a request under /api/v1/ when the page is served with a stand-in service. */
export type ApiHandler = (req: IncomingMessage, res: ServerResponse) => void;

/**
 * Serves the built interface in `root` on a free loopback port (unknown paths
 * get index.html); requests under /api/v1/ go to `api` when one is given.
 */
export function serveStatic(root: string, api?: ApiHandler): Promise<Server> {
  const server = createServer((req, res) => {
    if (api && (req.url ?? '').startsWith('/api/v1/')) {
      api(req, res);
      return;
    }
    const path = normalize(decodeURIComponent((req.url ?? '/').split('?')[0] ?? '/'));
    let file = join(root, path);
    if (!file.startsWith(root) || !existsSync(file) || path === '/')
      file = join(root, 'index.html');
    res.writeHead(200, {
      'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream',
    });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

/** Builds the interface into `outDir`, calling the service at `apiBaseUrl`. */
export function buildInterface(outDir: string, apiBaseUrl: string): Promise<void> {
  return run(
    process.execPath,
    [
      resolve(UI_ROOT, 'node_modules/vite/bin/vite.js'),
      'build',
      '--outDir',
      outDir,
      '--emptyOutDir',
      '--logLevel',
      'error',
    ],
    { ...process.env, VITE_API_BASE_URL: apiBaseUrl },
  );
}

/** `serviceArgs` are passed on to the service (e.g. a short token lifetime). */
export async function startLiveStack(serviceArgs: string[] = []): Promise<LiveStack> {
  const work = mkdtempSync(join(tmpdir(), 'mercavolt-ui-live-'));
  const dataDir = join(work, 'data');
  const outDir = join(work, 'dist');
  const web = await serveStatic(outDir);
  const origin = `http://127.0.0.1:${(web.address() as AddressInfo).port}`;
  let service: ChildProcess | undefined;
  try {
    const started = await startService(dataDir, origin, serviceArgs);
    service = started.child;
    await buildInterface(outDir, started.apiUrl);
    const outbox = join(dataDir, 'outbox');
    return {
      pageUrl: `${origin}/`,
      apiUrl: started.apiUrl,
      dataDir,
      mailsTo: (to) =>
        existsSync(outbox)
          ? readdirSync(outbox)
              .sort()
              .map((f) => readFileSync(join(outbox, f), 'utf8'))
              .filter((text) =>
                new RegExp(`^To: .*${to.replace(/[.+]/g, '\\$&')}`, 'mi').test(text),
              )
          : [],
      stop: async () => {
        service?.kill('SIGTERM');
        await new Promise((ok) => web.close(ok));
        rmSync(work, { recursive: true, force: true });
      },
    };
  } catch (err) {
    service?.kill('SIGTERM');
    web.close();
    rmSync(work, { recursive: true, force: true });
    throw err;
  }
}
