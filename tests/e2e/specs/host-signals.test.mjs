// A host ended by SIGTERM or SIGINT (a logout, a shutdown, Ctrl+C in a
// terminal) closes its window the way a user does, so what the page wrote to
// local storage in its last moments is there at the next start.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launchHost, removeDir, tempDir } from '../lib/index.js';

for (const signal of ['SIGTERM', 'SIGINT']) {
  test(`${signal} closes the window and keeps the local storage written just before`, async (t) => {
    const data = tempDir();
    t.after(() => removeDir(data));
    const value = `${signal}-${Date.now()}`;

    const first = await launchHost({ dataHome: data });
    try {
      // Written right before the signal: nothing has had time to flush it.
      await first.session.execute(
        `localStorage.setItem('mercavolt-signal-check', arguments[0]);
         localStorage.setItem('mercavolt-signal-bulk', 'x'.repeat(200000));`,
        value,
      );
      process.kill(first.pid, signal);
      await first.waitForExit();
      assert.match(first.log(), new RegExp(`${signal}: closing the window`));
    } finally {
      await first.close();
    }

    const second = await launchHost({ dataHome: data });
    t.after(() => second.close());
    const stored = await second.session.execute(
      `return [localStorage.getItem('mercavolt-signal-check'),
               (localStorage.getItem('mercavolt-signal-bulk') || '').length];`,
    );
    assert.deepEqual(stored, [value, 200000]);
  });
}
