// Starts each program several times and reports, per program, the median time
// from spawn to the page's first script and to "Loading…" painted (both read
// from the start-up probe the programs print with G_MESSAGES_DEBUG), and the
// median PSS of the whole process tree (program + WebKit's web and network
// processes) after a few idle seconds. Runs alternate between the programs so
// that machine load affects both alike.
//
//   node measure.mjs <runs> <name>=<binary> <name>=<binary> [--signed-in]
// The first program is measured against the second (the reference). With
// --signed-in, the first program also opens once more per run for a business
// owner whose session is in the keychain, against a running service, and the
// time from spawn to the dashboard's figure cards painted is reported.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { activateAccount, registerBusiness, signInByApi } from '../../tests/e2e/lib/accounts.js';
import { startService } from '../../tests/e2e/lib/service.js';

const IDLE_MS = 3000;
const [runsArg, ...restArgs] = process.argv.slice(2);
const signedIn = restArgs.includes('--signed-in');
const programArgs = restArgs.filter((arg) => arg !== '--signed-in');
const runs = Number(runsArg);
const programs = programArgs.map((arg) => {
  const [name, binary] = arg.split('=');
  return { name, binary, samples: [] };
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function descendants(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    for (const task of fs.readdirSync(`/proc/${all[i]}/task`, { withFileTypes: false })) {
      try {
        const kids = fs.readFileSync(`/proc/${all[i]}/task/${task}/children`, 'utf8').trim();
        if (kids) all.push(...kids.split(/\s+/).map(Number));
      } catch {
        // gone meanwhile
      }
    }
  }
  return all;
}

function pssKiB(pid) {
  try {
    const m = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}

/**
 * Starts a service, registers a business and puts its owner's session where
 * the window looks for it at start (the keychain of this desktop session), so
 * the window opens on the dashboard. Resolves with the service to stop.
 */
async function signInOwner(dataDir) {
  const service = await startService({ dataDir });
  const email = 'owner@startup-bench.ng';
  await registerBusiness(service, {
    businessName: 'Startup Bench',
    businessEmail: 'shop@startup-bench.ng',
    ownerName: 'Bench Owner',
    ownerEmail: email,
  });
  await activateAccount(service, email, 'Bench#pass1');
  const grant = await signInByApi(service, email, 'Bench#pass1');
  const items = {
    access_token: grant.accessToken,
    refresh_token: grant.refreshToken,
    user_json: JSON.stringify(grant.user),
  };
  for (const [account, value] of Object.entries(items)) {
    const stored = spawnSync(
      'secret-tool',
      ['store', '--label', `Mercavolt ${account}`, 'xdg:schema', 'com.mercavolt.app'].concat([
        'service',
        'com.mercavolt.app',
        'account',
        account,
      ]),
      { input: value },
    );
    if (stored.status !== 0) throw new Error(`secret-tool store failed: ${stored.stderr}`);
  }
  return service;
}

async function runOnce(program, dataHome, { args = [], until = 'loading-painted' } = {}) {
  const spawnedAt = performance.timeOrigin + performance.now();
  const child = spawn(program.binary, args, {
    stdio: ['ignore', 'pipe', 'pipe'], // GLib writes debug lines to stdout
    env: { ...process.env, G_MESSAGES_DEBUG: 'mercavolt', XDG_DATA_HOME: dataHome },
  });
  const marks = {};
  let output = '';
  const read = (chunk) => {
    output += chunk;
    for (const m of output.matchAll(/startup (\{[^\n]*\})/g)) {
      const { mark, at } = JSON.parse(m[1]);
      marks[mark] ??= at - spawnedAt;
    }
  };
  child.stdout.on('data', read);
  child.stderr.on('data', read);
  const deadline = Date.now() + 60000;
  while (marks[until] === undefined) {
    if (Date.now() > deadline || child.exitCode !== null) {
      child.kill('SIGKILL');
      throw new Error(`${program.name} never reported ${until}:\n${output.slice(-2000)}`);
    }
    await sleep(10);
  }
  await sleep(IDLE_MS);
  const tree = descendants(child.pid);
  const pss = tree.reduce((sum, pid) => sum + pssKiB(pid), 0);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  for (const pid of tree.reverse()) {
    try {
      process.kill(pid, 'SIGTERM');
    } catch {
      // already gone
    }
  }
  await exited;
  return {
    firstScript: marks['first-script'],
    painted: marks['loading-painted'],
    dashboard: marks['dashboard-painted'],
    pssMiB: pss / 1024,
  };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const mid = Math.floor(s.length / 2);
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
};

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'mercavolt-bench-'));
const dashboardSamples = [];
let service;
try {
  for (const program of programs) {
    program.dataHome = path.join(root, program.name);
    await runOnce(program, program.dataHome); // warm-up: caches, first-run files
  }
  let owner;
  if (signedIn) {
    service = await signInOwner(path.join(root, 'service'));
    owner = {
      program: programs[0],
      dataHome: path.join(root, 'owner'),
      args: ['--api-url', `http://127.0.0.1:${service.port}/api/v1`],
    };
    await runOnce(owner.program, owner.dataHome, { args: owner.args, until: 'dashboard-painted' });
  }
  for (let i = 0; i < runs; i++) {
    const order = i % 2 ? [...programs].reverse() : programs;
    for (const program of order) program.samples.push(await runOnce(program, program.dataHome));
    if (owner) {
      const { dashboard } = await runOnce(owner.program, owner.dataHome, {
        args: owner.args,
        until: 'dashboard-painted',
      });
      dashboardSamples.push(dashboard);
    }
  }
} finally {
  await service?.stop();
  fs.rmSync(root, { recursive: true, force: true });
}

const figures = programs.map((p) => ({
  name: p.name,
  firstScript: median(p.samples.map((s) => s.firstScript)),
  painted: median(p.samples.map((s) => s.painted)),
  pssMiB: median(p.samples.map((s) => s.pssMiB)),
}));
const pad = (s, n) => String(s).padEnd(n);
console.log(`start-up, median of ${runs} runs each (after one warm-up run)`);
console.log(
  `${pad('', 12)}${pad('spawn→first script', 22)}${pad('spawn→"Loading…" painted', 28)}PSS at idle`,
);
for (const f of figures) {
  console.log(
    `${pad(f.name, 12)}${pad(`${f.firstScript.toFixed(0)} ms`, 22)}${pad(`${f.painted.toFixed(0)} ms`, 28)}${f.pssMiB.toFixed(1)} MiB`,
  );
}
if (dashboardSamples.length) {
  console.log(
    `${pad(figures[0].name, 12)}spawn→dashboard cards painted, signed in: ${median(dashboardSamples).toFixed(0)} ms`,
  );
}
const [a, b] = figures;
console.log(
  `ratio ${a.name}/${b.name}: first script ${(a.firstScript / b.firstScript).toFixed(2)}, ` +
    `painted ${(a.painted / b.painted).toFixed(2)}, memory ${(a.pssMiB / b.pssMiB).toFixed(2)}` +
    '   (goals: first script ≤ 1.3, painted ≤ 1.05, memory ≤ 1.1)',
);
