// The service address is chosen when the host starts: the --api-url option
// wins over the config file, which wins over the address the interface is
// built with. The page talks to the chosen service, on whatever port; an
// address the host cannot use ends start-up with status 101.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { activateAccount, registerBusiness } from '../lib/accounts.js';
import { launchSignedOut } from '../lib/app.js';
import {
  builtInApiUrl,
  freePort,
  hostBinary,
  launchHost,
  removeDir,
  startService,
  tempDir,
} from '../lib/index.js';

const OWNER = {
  name: 'Tunde Bakare',
  email: `tunde.${process.pid}@bakare-stores.ng`,
  password: 'Ibadan#Dugbe7',
};

let service;
let serviceDir;
// An address where nothing answers: a page that called it could not sign in.
let nowhere;

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({ dataDir: serviceDir, args: ['--access-log'] });
  nowhere = `http://127.0.0.1:${await freePort()}/api/v1`;
  await registerBusiness(service, {
    businessName: 'Bakare Stores',
    businessEmail: `shop.${process.pid}@bakare-stores.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

const signInsSeen = () =>
  service
    .log()
    .split('\n')
    .filter((line) => line.startsWith('POST /api/v1/auth/login 200 ')).length;

/** Signs in through the window and checks that this service answered it. */
async function signInThrough(app) {
  assert.equal(
    await app.session.execute(`return window.__MERCAVOLT__.apiBaseUrl`),
    service.baseUrl,
  );
  const before = signInsSeen();
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  assert.equal(signInsSeen(), before + 1);
}

test('the --api-url option points the window at a service on another port, over the config file', async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl, config: { apiBaseUrl: nowhere } });
  t.after(() => app.host.close());
  await signInThrough(app);
});

test('the config file points the window at a service on another port', async (t) => {
  const app = await launchSignedOut({ config: { apiBaseUrl: `${service.baseUrl}/` } });
  t.after(() => app.host.close());
  await signInThrough(app);
});

test('without either the window uses the address the interface is built with', async (t) => {
  const host = await launchHost();
  t.after(() => host.close());
  assert.equal(
    await host.session.execute(`return window.__MERCAVOLT__.apiBaseUrl`),
    builtInApiUrl(),
  );
  // Data only: the bridge still offers its one function.
  assert.deepEqual(
    await host.session.execute(
      `const b = window.__MERCAVOLT__;
       return [Object.keys(b).sort(), Object.isFrozen(b), typeof b.invoke];`,
    ),
    [['apiBaseUrl', 'invoke'], true, 'function'],
  );
});

/** Runs the host straight (no driver) and resolves with its status and stderr. */
function runHost(args, configHome) {
  return new Promise((resolve, reject) => {
    const child = spawn(hostBinary, args, {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, XDG_CONFIG_HOME: configHome },
    });
    let stderr = '';
    child.stderr.on('data', (chunk) => (stderr += chunk));
    // A host that accepted the address opens its window and stays: end it.
    const timer = setTimeout(() => child.kill('SIGKILL'), 20000);
    child.once('error', reject);
    child.once('close', (status, signal) => {
      clearTimeout(timer);
      resolve({ status, signal, stderr });
    });
  });
}

const refused = [
  ['an ftp address', ['--api-url', 'ftp://127.0.0.1:8742/api/v1'], undefined, /http or https/],
  [
    'an address with a password',
    ['--api-url=http://owner:s3cret@127.0.0.1/api'],
    undefined,
    /user name or password/,
  ],
  ['garbage', ['--api-url', 'not an address'], undefined, /--api-url/],
  [
    'a misspelt option',
    ['--api-uri', 'http://127.0.0.1:8742/api/v1'],
    undefined,
    /unknown argument "--api-uri"/,
  ],
  ['a config file that is not JSON', [], '{"apiBaseUrl": ', /config\.json: not valid JSON/],
  [
    'a config address that is not http',
    [],
    '{"apiBaseUrl": "localhost:8742"}',
    /apiBaseUrl is not an http or https address/,
  ],
  ['a config file that cannot be read', [], null, /cannot read the config file/],
];

for (const [what, args, config, message] of refused) {
  test(`start-up ends with status 101 on ${what}`, async (t) => {
    const configHome = tempDir('mercavolt-config-');
    t.after(() => removeDir(configHome));
    const file = path.join(configHome, 'mercavolt', 'config.json');
    fs.mkdirSync(path.dirname(file));
    if (config === null)
      fs.mkdirSync(file); // a folder where the file should be
    else if (config !== undefined) fs.writeFileSync(file, config);

    const { status, signal, stderr } = await runHost(args, configHome);
    assert.equal(signal, null, `the host did not end by itself; stderr: ${stderr}`);
    assert.equal(status, 101, stderr);
    const lines = stderr.trimEnd().split('\n');
    assert.equal(lines.length, 1, stderr);
    assert.match(lines[0], /^mercavolt: cannot start: /);
    assert.match(lines[0], message);
    assert.doesNotMatch(lines[0], /s3cret/);
  });
}
