// The real business service (build/mercavolt-server) for scenarios that need
// it. The interface is built to call http://127.0.0.1:8742, so the service
// must listen on exactly that port: scenarios start it one at a time, and
// wait while another run on this machine holds the port.

import fs from 'node:fs';
import path from 'node:path';

import { isListening } from './net.js';
import { spawnTied } from './process.js';
import { serverBinary } from './paths.js';
import { waitFor } from './wait.js';

export const SERVICE_PORT = 8742;
export const SERVICE_BASE_URL = `http://127.0.0.1:${SERVICE_PORT}/api/v1`;

export class Service {
  constructor(child, dataDir, logFile, port = SERVICE_PORT) {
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
 * Starts the service on 127.0.0.1:8742 with its data in `dataDir` (created if
 * needed) and resolves once it accepts connections.
 *
 * @param {object} options
 * @param {string} options.dataDir
 * @param {string[]} [options.args] further command-line arguments
 * @param {number} [options.waitForPortMs] how long to wait for another user of the port
 * @param {number} [options.port] another port, for a scenario that puts
 *   something between the interface and the service (see proxy.js)
 */
export async function startService({
  dataDir,
  args = [],
  waitForPortMs = 120000,
  port = SERVICE_PORT,
}) {
  if (!fs.existsSync(serverBinary)) throw new Error(`${serverBinary} is not built`);
  fs.mkdirSync(dataDir, { recursive: true });
  const logFile = path.join(dataDir, 'service.log');
  const deadline = Date.now() + waitForPortMs;

  // Another run may take the port between our check and the service's bind:
  // then the service exits at once and we try again.
  for (;;) {
    await waitFor(async () => !(await isListening(port)), {
      timeout: Math.max(deadline - Date.now(), 1000),
      interval: 250,
      what: `port ${port} to be free`,
    });
    const logStart = fs.existsSync(logFile) ? fs.statSync(logFile).size : 0;
    const log = fs.openSync(logFile, 'a');
    const child = spawnTied(
      serverBinary,
      ['--data-dir', dataDir, '--port', String(port), ...args],
      { stdio: ['ignore', log, log] },
    );
    fs.closeSync(log);
    const service = new Service(child, dataDir, logFile, port);
    const up = await waitFor(
      async () => {
        if (child.exitCode !== null || child.signalCode !== null) return 'exited';
        // The port alone does not tell whose service answers: another run may
        // have bound it while ours was still starting (seeding takes seconds).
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
