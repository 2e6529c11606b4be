// The ribbon's "Open Drawer" on the real host: with a receipt printer set in
// the config file it sends the ESC/POS drawer pulse there and says so; without
// one it says no drawer is set up. A plain file and a FIFO with a reader stand
// in for the printer device.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { activateAccount, registerBusiness } from "../lib/accounts.js";
import { launchSignedOut } from "../lib/app.js";
import { removeDir, startService, tempDir, waitFor } from "../lib/index.js";

const OWNER = {
  name: "Ngozi Eze",
  email: `ngozi.${process.pid}@eze-provisions.ng`,
  password: "Onitsha#Till7",
};
const PULSE = Buffer.from([0x1b, 0x70, 0x00, 0x19, 0xfa]);

let service;
let serviceDir;
let printerDir;

before(async () => {
  serviceDir = tempDir("mercavolt-service-");
  printerDir = tempDir("mercavolt-printer-");
  service = await startService({ dataDir: serviceDir });
  await registerBusiness(service, {
    businessName: "Eze Provisions",
    businessEmail: `shop.${process.pid}@eze-provisions.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
});

after(async () => {
  await service?.stop();
  removeDir(serviceDir);
  removeDir(printerDir);
});

/** Signs in on a host with `config` and presses "Open Drawer" on the checkout; returns the toast. */
async function pressOpenDrawer(t, config) {
  const app = await launchSignedOut({ apiUrl: service.baseUrl, config });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  await app.runCommand("Open POS");
  await app.waitForActiveTab("POS");
  await app.dismissToasts();
  await app.click("Open Drawer");
  return waitFor(
    async () => (await app.toasts()).find((m) => /drawer/i.test(m)),
    {
      what: "the drawer toast",
    },
  );
}

test('"Open Drawer" writes exactly the drawer pulse to the configured printer device', async (t) => {
  const device = path.join(printerDir, "lp0");
  fs.writeFileSync(device, "");
  const message = await pressOpenDrawer(t, { receiptPrinter: { device } });
  assert.equal(message, "Cash drawer opened.");
  assert.deepEqual(fs.readFileSync(device), PULSE);
});

test('"Open Drawer" reaches a printer that reads from a FIFO', async (t) => {
  const fifo = path.join(printerDir, "fifo");
  const made = spawn("mkfifo", [fifo]);
  await new Promise((resolve) => made.on("exit", resolve));
  // `cat` holds the reading end open, as a printer's driver would.
  const reader = spawn("cat", [fifo]);
  const chunks = [];
  reader.stdout.on("data", (chunk) => chunks.push(chunk));
  t.after(() => reader.kill());
  const message = await pressOpenDrawer(t, {
    receiptPrinter: { device: fifo },
  });
  assert.equal(message, "Cash drawer opened.");
  await waitFor(() => Buffer.concat(chunks).length >= PULSE.length, {
    what: "the pulse",
  });
  assert.deepEqual(Buffer.concat(chunks), PULSE);
});

test('"Open Drawer" says no drawer is set up when no printer is configured', async (t) => {
  const message = await pressOpenDrawer(t, undefined);
  assert.equal(message, "No cash drawer is set up.");
});
