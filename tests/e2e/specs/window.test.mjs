// The window, the document it serves and how it ends.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import {
  distDir as dist,
  launchHost,
  removeDir,
  tempDir,
  waitFor,
} from "../lib/index.js";

test("the window is titled Mercavolt, 800 by 600, and shows the embedded index.html", async (t) => {
  const host = await launchHost();
  t.after(() => host.close());
  const { session } = host;

  assert.equal(await session.title(), "Mercavolt");
  assert.equal(await session.url(), "mercavolt://app/index.html");
  const rect = await session.command("GET", "/window/rect");
  assert.deepEqual([rect.width, rect.height], [800, 600]);

  const served = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    const get = async (p) => {
      const r = await fetch(p);
      return { status: r.status, type: r.headers.get('content-type'), text: await r.text() };
    };
    (async () => {
      // The entry is preloaded at once and started after the first frame.
      const script = document.querySelector('link[rel="modulepreload"]').getAttribute('href');
      done({
        script, scriptFile: await get(script),
        index: await get('/index.html'), root: await get('/'), page: await get('/customers/42'),
      });
    })().catch((e) => done({ error: String(e) }));
  `);
  assert.equal(served.error, undefined);
  const indexHtml = fs.readFileSync(path.join(dist, "index.html"), "utf8");
  for (const name of ["index", "root", "page"]) {
    assert.equal(served[name].status, 200, name);
    assert.match(served[name].type, /^text\/html/, name);
    assert.equal(
      served[name].text,
      indexHtml,
      `${name} serves dist/index.html`,
    );
  }
  assert.match(served.scriptFile.type, /^text\/javascript/);
  assert.equal(
    served.scriptFile.text,
    fs.readFileSync(path.join(dist, served.script), "utf8"),
  );
});

test("files the page saves land in the download folder, never outside it or over another", async (t) => {
  const host = await launchHost();
  t.after(() => host.close());
  const save = (name, content) =>
    host.session.execute(
      `const a = document.createElement('a');
       a.href = URL.createObjectURL(new Blob([arguments[1]], { type: 'application/pdf' }));
       a.download = arguments[0];
       document.body.append(a);
       a.click();`,
      name,
      content,
    );
  const saved = (name, content) =>
    waitFor(
      () => {
        const file = path.join(host.downloadDir, name);
        return fs.existsSync(file) && fs.readFileSync(file, "utf8") === content;
      },
      { what: `${name} in the download folder` },
    );

  await save("receipt-PENDING-1.pdf", "%PDF-1.4 first");
  await saved("receipt-PENDING-1.pdf", "%PDF-1.4 first");
  await save("receipt-PENDING-1.pdf", "%PDF-1.4 second");
  await saved("receipt-PENDING-1 (1).pdf", "%PDF-1.4 second");
  await save("../../escape.pdf", "%PDF-1.4 third");
  await saved("escape.pdf", "%PDF-1.4 third");
  assert.equal(
    fs.readFileSync(
      path.join(host.downloadDir, "receipt-PENDING-1.pdf"),
      "utf8",
    ),
    "%PDF-1.4 first",
  );
  assert.equal(await host.session.url(), "mercavolt://app/index.html");
});

test("closing the window ends the process", async (t) => {
  const host = await launchHost();
  t.after(() => host.close());
  assert.ok(host.isRunning());
  await host.session.closeWindow();
  await host.waitForExit();
});

test("the window comes back at the size it was closed at", async (t) => {
  // Both runs share one config folder, as one user's runs do.
  const configHome = tempDir("mercavolt-config-");
  t.after(() => removeDir(configHome));
  const env = { XDG_CONFIG_HOME: configHome };
  const stateFile = path.join(configHome, "mercavolt", "window-state.ini");

  const first = await launchHost({ env });
  await first.session.command("POST", "/window/rect", {
    width: 1024,
    height: 700,
  });
  await waitFor(
    () =>
      fs.existsSync(stateFile) &&
      /width=1024/.test(fs.readFileSync(stateFile, "utf8")),
    { what: "the window state to be kept" },
  );
  await first.session.closeWindow();
  await first.waitForExit();
  await first.close();

  const second = await launchHost({ env });
  t.after(() => second.close());
  const rect = await second.session.command("GET", "/window/rect");
  assert.deepEqual([rect.width, rect.height], [1024, 700]);
});
