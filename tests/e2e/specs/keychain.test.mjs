// The secure storage commands against the session's real gnome-keyring, and
// against a bus with no Secret Service at all.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launchHost, removeDir, tempDir, waitFor } from '../lib/index.js';

test('a value stored in one run is read in the next, and so is local storage', async (t) => {
  const data = tempDir();
  t.after(() => removeDir(data));
  const key = `e2e-restart-${process.pid}`;
  const value = 'eyJhbGciOiJIUzI1NiJ9.₦-session';

  const first = await launchHost({ dataHome: data });
  try {
    assert.deepEqual(await first.session.invoke('secure_get', { key }), { ok: true, value: null });
    assert.deepEqual(await first.session.invoke('secure_set', { key, value }), {
      ok: true,
      value: null,
    });
    await first.session.execute(`localStorage.setItem('mercavolt-e2e-marker', 'kept')`);
    await first.session.closeWindow();
    await first.waitForExit();
  } finally {
    await first.close();
  }

  const second = await launchHost({ dataHome: data });
  t.after(() => second.close());
  const { session } = second;
  assert.deepEqual(await session.invoke('secure_get', { key }), { ok: true, value });
  assert.equal(
    await session.execute(`return localStorage.getItem('mercavolt-e2e-marker')`),
    'kept',
  );

  assert.deepEqual(await session.invoke('secure_delete', { key }), { ok: true, value: null });
  assert.deepEqual(await session.invoke('secure_get', { key }), { ok: true, value: null });
  assert.deepEqual(await session.invoke('secure_delete', { key }), { ok: true, value: null });
});

test('without a Secret Service the commands answer an error and the host lives on', async (t) => {
  const host = await launchHost({ keychain: 'absent' });
  t.after(() => host.close());
  const { session } = host;

  const calls = [
    ['secure_set', { key: 'access_token', value: 't' }],
    ['secure_get', { key: 'access_token' }],
    ['secure_delete', { key: 'access_token' }],
  ];
  for (const [command, args] of calls) {
    const reply = await session.invoke(command, args);
    assert.equal(reply.ok, false, command);
    assert.equal(reply.type, 'string', `${command} rejects with the error text`);
    assert.match(reply.error, /org\.freedesktop\.secrets/, command);
  }

  // The interface's session restore met the same errors and went on: it does
  // not stay on its loading screen.
  await waitFor(
    async () => {
      const text = await session.execute('return document.body.innerText.trim()');
      return text !== '' && !text.includes('Loading…');
    },
    { what: 'the interface to get past "Loading…"' },
  );

  assert.ok(host.isRunning());
  const refused = await session.invoke('secure_list', {});
  assert.deepEqual([refused.ok, refused.error], [false, 'unknown command "secure_list"']);
  assert.equal(await session.title(), 'Mercavolt');
});
