// The real business service (build/mercavolt-server) for scenarios that need
// it. Each one listens on a loopback port of its own, and the host is started
// with that address (launchHost({ apiUrl: service.baseUrl })), so runs on one
// machine never meet.

import fs from 'node:fs';
import path from 'node:path';

import { freePort, isListening } from './net.js';
import { spawnTied } from './process.js';
import { repoRoot, serverBinary } from './paths.js';
import { waitFor } from './wait.js';

export class Service {
  constructor(child, dataDir, logFile, port) {
    Object.assign(this, {
      child,
      dataDir,
      logFile,
      port,
      baseUrl: `http://127.0.0.1:${port}/api/v1`,
    });
  }

  /** Messages the service wrote to its outbox, oldest first (see readOutbox). */
  outbox() {
    return readOutbox(this.dataDir);
  }

  log() {
    return fs.existsSync(this.logFile) ? fs.readFileSync(this.logFile, 'utf8') : '';
  }

  async stop() {
    if (this.child.exitCode !== null || this.child.signalCode !== null) return;
    const exited = new Promise((resolve) => this.child.once('exit', resolve));
    this.child.kill('SIGTERM');
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
  }
}

/**
 * Starts the service on a free loopback port with its data in `dataDir`
 * (created if needed) and resolves once it accepts connections.
 *
 * @param {object} options
 * @param {string} options.dataDir
 * @param {string[]} [options.args] further command-line arguments
 * @param {number} [options.port] a given port, to start a stopped service again
 *   where the running host still looks for it; waits up to `waitForPortMs`
 *   while something else holds it
 * @param {number} [options.waitForPortMs]
 */
export async function startService({ dataDir, args = [], port, waitForPortMs = 30000 }) {
  if (!fs.existsSync(serverBinary)) throw new Error(`${serverBinary} is not built`);
  fs.mkdirSync(dataDir, { recursive: true });
  const logFile = path.join(dataDir, 'service.log');
  const deadline = Date.now() + waitForPortMs;

  // A free port may be taken by another program before the service binds it:
  // then the service exits at once and we try again (on another port, unless
  // the port was given).
  for (;;) {
    let listenPort = port;
    if (listenPort === undefined) {
      listenPort = await freePort();
    } else {
      await waitFor(async () => !(await isListening(listenPort)), {
        timeout: Math.max(deadline - Date.now(), 1000),
        interval: 250,
        what: `port ${listenPort} to be free`,
      });
    }
    const logStart = fs.existsSync(logFile) ? fs.statSync(logFile).size : 0;
    const log = fs.openSync(logFile, 'a');
    const child = spawnTied(
      serverBinary,
      ['--data-dir', dataDir, '--port', String(listenPort), ...args],
      { stdio: ['ignore', log, log] },
    );
    fs.closeSync(log);
    const service = new Service(child, dataDir, logFile, listenPort);
    const up = await waitFor(
      async () => {
        if (child.exitCode !== null || child.signalCode !== null) return 'exited';
        // The port alone does not tell whose service answers: another program
        // may have bound it while ours was still starting (seeding takes seconds).
        const written = fs.readFileSync(logFile).subarray(logStart).toString();
        return written.includes(' listening on ') ? 'up' : undefined;
      },
      { timeout: 20000, what: 'the service to listen' },
    ).catch(async (err) => {
      await service.stop();
      throw new Error(`${err.message}\n--- service log ---\n${service.log()}`);
    });
    if (up === 'up') return service;
    if (Date.now() > deadline) {
      throw new Error(`the service could not start:\n${service.log()}`);
    }
  }
}

/** The service address the interface is built with (ui/.env): the host's default. */
export function builtInApiUrl() {
  const env = fs.readFileSync(path.join(repoRoot, 'ui', '.env'), 'utf8');
  const line = env.split('\n').find((l) => l.startsWith('VITE_API_BASE_URL='));
  if (!line) throw new Error('ui/.env sets no VITE_API_BASE_URL');
  return line.slice('VITE_API_BASE_URL='.length).trim().replace(/\/+$/, '');
}

/**
 * The service's mail outbox: `<dataDir>/outbox/*.eml`, one RFC 5322 message
 * per file. Returns [{ file, headers, to, subject, body }] ordered by file name.
 */
export function readOutbox(dataDir) {
  const dir = path.join(dataDir, 'outbox');
  if (!fs.existsSync(dir)) return [];
  return fs
    .readdirSync(dir)
    .filter((name) => name.endsWith('.eml'))
    .sort()
    .map((name) => {
      const text = fs.readFileSync(path.join(dir, name), 'utf8').replace(/\r\n/g, '\n');
      const split = text.indexOf('\n\n');
      const head = split === -1 ? text : text.slice(0, split);
      const body = split === -1 ? '' : text.slice(split + 2);
      const headers = {};
      let last;
      for (const line of head.split('\n')) {
        if (/^[ \t]/.test(line) && last) {
          headers[last] += ` ${line.trim()}`; // folded header line
          continue;
        }
        const colon = line.indexOf(':');
        if (colon <= 0) continue;
        last = line.slice(0, colon).trim().toLowerCase();
        headers[last] = line.slice(colon + 1).trim();
      }
      return { file: name, headers, to: headers.to, subject: headers.subject, body };
    });
}
