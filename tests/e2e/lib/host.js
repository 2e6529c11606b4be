// Launches the real host (build/mercavolt) through WebKitWebDriver, each time
// with fresh XDG data and cache folders, so local storage starts empty unless
// a scenario passes the data folder of an earlier run.
//
// Must run inside a desktop session (lib/desktop-session.sh, as run.sh does):
// the host needs its display, and the keychain is that session's gnome-keyring.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { freePort } from './net.js';
import { spawnTied } from './process.js';
import { hostBinary } from './paths.js';
import { waitFor } from './wait.js';
import { newSession } from './webdriver.js';

const ORIGIN = 'mercavolt://app';

function childPids(pid) {
  const pids = [];
  let tasks = [];
  try {
    tasks = fs.readdirSync(`/proc/${pid}/task`);
  } catch {
    return pids;
  }
  for (const task of tasks) {
    try {
      const list = fs.readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      if (list) pids.push(...list.split(/\s+/).map(Number));
    } catch {
      // the task ended meanwhile
    }
  }
  return pids;
}

/** True while `pid` runs (a zombie waiting to be reaped has ended). */
export function isAlive(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

// A bus on which no Secret Service can ever appear.
async function startBareBus(dir) {
  const config = path.join(dir, 'bare-bus.conf');
  fs.writeFileSync(
    config,
    `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`,
  );
  const daemon = spawnTied(
    'dbus-daemon',
    [`--config-file=${config}`, '--nofork', '--print-address=1'],
    {
      stdio: ['ignore', 'pipe', 'ignore'],
    },
  );
  const address = await new Promise((resolve, reject) => {
    let out = '';
    daemon.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n')) resolve(out.split('\n')[0].trim());
    });
    daemon.once('exit', (code) => reject(new Error(`dbus-daemon exited with ${code}`)));
  });
  return { daemon, address };
}

// A bus of its own with a gnome-keyring of its own, unlocked: a second
// desktop's keychain, so two windows on one display keep separate sessions.
async function startOwnKeychain(dir) {
  const bus = await startBareBus(dir);
  const runtime = path.join(dir, 'keyring-run');
  fs.mkdirSync(runtime, { mode: 0o700 });
  const keyring = spawnTied(
    'gnome-keyring-daemon',
    ['--foreground', '--unlock', '--components=secrets'],
    {
      stdio: ['pipe', 'ignore', 'ignore'],
      env: {
        ...process.env,
        DBUS_SESSION_BUS_ADDRESS: bus.address,
        XDG_RUNTIME_DIR: runtime,
        XDG_DATA_HOME: path.join(dir, 'keyring-data'),
      },
    },
  );
  // The login keyring is made from this password and left unlocked.
  keyring.stdin.end('mercavolt-own-keychain');
  await waitFor(
    () =>
      execFileSync(
        'dbus-send',
        [
          `--bus=${bus.address}`,
          '--print-reply',
          '--dest=org.freedesktop.DBus',
          '/',
          'org.freedesktop.DBus.NameHasOwner',
          'string:org.freedesktop.secrets',
        ],
        { encoding: 'utf8' },
      ).includes('boolean true'),
    { what: 'the keychain of its own on its bus' },
  );
  return { ...bus, keyring };
}

/** A fresh temporary folder; the caller removes it (see removeDir). */
export function tempDir(prefix = 'mercavolt-e2e-') {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// WebKit's web and network processes outlive the host by a moment and may
// still write local storage into a data folder: retry while it fills again.
const REMOVE = { recursive: true, force: true, maxRetries: 10 };

export function removeDir(dir) {
  try {
    fs.rmSync(dir, REMOVE);
  } catch (err) {
    // A web process that is still shutting down can refill the folder after
    // every retry; a stray temporary folder is not what any scenario checks.
    console.warn(`could not remove ${dir}: ${err.message}`);
  }
}

export class Host {
  constructor({ root, dataHome, downloadDir, driver, bus, logFile }) {
    Object.assign(this, { root, dataHome, downloadDir, driver, bus, logFile });
    this.session = undefined;
    this.pid = undefined;
  }

  /** Addresses the host was asked to open, in order (recorded under the driver). */
  openedLinks() {
    const file = path.join(this.dataHome, 'mercavolt', 'opened-links.jsonl');
    if (!fs.existsSync(file)) return [];
    return fs
      .readFileSync(file, 'utf8')
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line));
  }

  /**
   * True once the local storage a restart would read holds `text` in the
   * value of `key`. WebKit writes the page's changes to disk a moment after
   * the page makes them; this reads the file through SQLite, so only a
   * finished write counts. Values are stored as UTF-16.
   */
  storedOnDisk(key, text) {
    const file = path.join(
      this.dataHome,
      'mercavolt',
      'localstorage',
      'mercavolt_app_0.localstorage',
    );
    if (!fs.existsSync(file)) return false;
    const quoted = `'${key.replaceAll("'", "''")}'`;
    const stored = execFileSync(
      'sqlite3',
      ['-readonly', file, `SELECT hex(value) FROM ItemTable WHERE key = ${quoted}`],
      { encoding: 'utf8' },
    );
    return stored.includes(Buffer.from(text, 'utf16le').toString('hex').toUpperCase());
  }

  /**
   * How many records the web view's IndexedDB databases hold on disk (the
   * outbox is the only database the interface keeps). Read through SQLite
   * from WebKit's own files, so only a finished write counts.
   */
  indexedDbRecordsOnDisk() {
    const root = path.join(this.dataHome, 'mercavolt', 'databases', 'indexeddb');
    if (!fs.existsSync(root)) return 0;
    let count = 0;
    const walk = (dir) => {
      for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, entry.name);
        if (entry.isDirectory()) walk(p);
        else if (entry.name === 'IndexedDB.sqlite3') {
          const out = execFileSync(
            'sqlite3',
            ['-readonly', p, 'SELECT count(*) FROM Records NOT INDEXED'],
            {
              encoding: 'utf8',
            },
          );
          count += Number(out.trim());
        }
      }
    };
    walk(root);
    return count;
  }

  isRunning() {
    return isAlive(this.pid);
  }

  waitForExit(timeout = 15000) {
    return waitFor(() => !this.isRunning(), { timeout, what: `host ${this.pid} to exit` });
  }

  /** Waits until an element whose visible text is exactly `text` exists. */
  waitForText(text, timeout = 15000) {
    return waitFor(async () => (await this.session.findElementsByText(text))[0], {
      timeout,
      what: `the text "${text}"`,
    });
  }

  /** What the host and its web process wrote to stdout/stderr. */
  log() {
    return fs.existsSync(this.logFile) ? fs.readFileSync(this.logFile, 'utf8') : '';
  }

  async close() {
    await this.session?.delete();
    if (this.pid && this.isRunning()) {
      process.kill(this.pid, 'SIGTERM');
      await waitFor(() => !this.isRunning(), { timeout: 5000, what: 'host to stop' }).catch(() => {
        if (this.isRunning()) process.kill(this.pid, 'SIGKILL');
      });
    }
    this.driver.kill();
    this.bus?.keyring?.kill();
    this.bus?.daemon.kill();
    if (process.env.MERCAVOLT_E2E_KEEP) {
      console.log(`kept ${this.root}`);
      return;
    }
    // A data folder passed in by the caller is the caller's to remove.
    removeDir(this.root);
  }
}

/**
 * Starts the host and waits until the interface document has loaded.
 *
 * @param {object} [options]
 * @param {string} [options.dataHome] XDG_DATA_HOME for the host; give two
 *   runs the same folder (see tempDir) to keep local storage between them.
 *   Default: a fresh folder removed by close().
 * @param {'session'|'absent'|'own'} [options.keychain] 'absent' runs the host on a
 *   bus without any Secret Service; 'own' gives it a keychain of its own (a
 *   bus and an unlocked gnome-keyring that no other host sees).
 * @param {string} [options.apiUrl] the business service's address, given to
 *   the host as --api-url (a Service's baseUrl). Without it the host uses its
 *   config file, if any, else the address the interface is built with.
 * @param {object|string} [options.config] the host's config file
 *   ($XDG_CONFIG_HOME/mercavolt/config.json), written before it starts; an
 *   object as JSON, a string as it is.
 * @param {Record<string,string>} [options.env] extra environment.
 */
export async function launchHost({
  dataHome,
  keychain = 'session',
  apiUrl,
  config,
  env = {},
} = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'mercavolt-e2e-'));
  const data = dataHome ?? path.join(root, 'data');
  fs.mkdirSync(data, { recursive: true });
  const logFile = path.join(root, 'host.log');
  // The XDG download folder, as the desktop's user-dirs file names it.
  const downloadDir = path.join(root, 'downloads');
  const configHome = path.join(root, 'config');
  fs.mkdirSync(configHome);
  fs.writeFileSync(path.join(configHome, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloadDir}"\n`);
  if (config !== undefined) {
    fs.mkdirSync(path.join(configHome, 'mercavolt'));
    const text = typeof config === 'string' ? config : JSON.stringify(config);
    fs.writeFileSync(path.join(configHome, 'mercavolt', 'config.json'), text);
  }
  const log = fs.openSync(logFile, 'a');

  const bus =
    keychain === 'absent'
      ? await startBareBus(root)
      : keychain === 'own'
        ? await startOwnKeychain(root)
        : undefined;
  const port = await freePort();
  const driver = spawnTied('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', log, log],
    env: {
      ...process.env,
      XDG_DATA_HOME: data,
      XDG_CACHE_HOME: path.join(root, 'cache'),
      XDG_CONFIG_HOME: configHome,
      ...(bus ? { DBUS_SESSION_BUS_ADDRESS: bus.address } : {}),
      ...env,
    },
  });
  fs.closeSync(log);
  const baseUrl = `http://127.0.0.1:${port}`;
  const host = new Host({ root, dataHome: data, downloadDir, driver, bus, logFile });
  try {
    await waitFor(async () => (await fetch(`${baseUrl}/status`)).ok, {
      timeout: 10000,
      what: 'WebKitWebDriver to listen',
    });
    host.session = await newSession(baseUrl, {
      'webkitgtk:browserOptions': {
        binary: hostBinary,
        args: apiUrl === undefined ? [] : ['--api-url', apiUrl],
      },
    });
    host.pid = childPids(driver.pid)[0];
    await waitFor(
      () =>
        host.session.execute(
          `return document.readyState === 'complete' && location.origin === '${ORIGIN}'`,
        ),
      { what: 'the interface document to load' },
    );
  } catch (err) {
    const output = host.log();
    await host.close();
    err.message += `\n--- host log ---\n${output}`;
    throw err;
  }
  return host;
}
