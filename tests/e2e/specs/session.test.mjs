// The interface's session items on the real host with the real service: a
// sign-in keeps the tokens in the keychain, or, when there is no Secret
// Service, in the "mercavolt-auth-fallback:" entries of local storage, from
// which the next start restores the session.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launchHost, removeDir, startService, tempDir, waitFor } from '../lib/index.js';

const OWNER = 'owner@demo.mercavolt.ng';
const ITEMS = ['access_token', 'refresh_token', 'user_json'];

async function signIn(host, email, password) {
  const { session } = host;
  const email$ = await waitFor(
    async () => (await session.findElements('css selector', 'input[type=email]'))[0],
    {
      what: 'the sign-in form',
    },
  );
  await session.sendKeys(email$, email);
  await session.sendKeys(
    await session.findElement('css selector', 'input[type=password]'),
    password,
  );
  await session.click(await session.findElement('css selector', 'form button[type=submit]'));
}

const fallbackEntries = (host) =>
  host.session.execute(
    `return Object.fromEntries(arguments[0].map((k) => [k, localStorage.getItem('mercavolt-auth-fallback:' + k)]))`,
    ITEMS,
  );

test('a sign-in keeps the session in the keychain, or in fallback entries without one', async (t) => {
  const serviceData = tempDir();
  t.after(() => removeDir(serviceData));
  const service = await startService({ dataDir: serviceData, args: ['--seed-demo'] });
  t.after(() => service.stop());
  const welcome = service.outbox().find((m) => m.to === OWNER);
  const password = welcome.body.match(/Temporary password: (\S+)/)[1];

  // With the session's keychain: the items land there and no fallback is left.
  const withKeychain = await launchHost({ apiUrl: service.baseUrl });
  try {
    await signIn(withKeychain, OWNER, password);
    const token = await waitFor(
      async () => {
        const reply = await withKeychain.session.invoke('secure_get', { key: 'access_token' });
        return typeof reply.value === 'string' && reply.value;
      },
      { what: 'the access token in the keychain' },
    );
    assert.ok(token.length > 10);
    const user = await withKeychain.session.invoke('secure_get', { key: 'user_json' });
    assert.equal(JSON.parse(user.value).email, OWNER);
    assert.deepEqual(await fallbackEntries(withKeychain), {
      access_token: null,
      refresh_token: null,
      user_json: null,
    });
  } finally {
    await withKeychain.close();
  }

  // Without a Secret Service: the same sign-in writes the fallback entries...
  const data = tempDir();
  t.after(() => removeDir(data));
  const first = await launchHost({ keychain: 'absent', dataHome: data, apiUrl: service.baseUrl });
  try {
    await signIn(first, OWNER, password);
    const entries = await waitFor(
      async () => {
        const e = await fallbackEntries(first);
        return ITEMS.every((k) => e[k]) && e;
      },
      { what: 'the three fallback entries' },
    );
    assert.equal(JSON.parse(entries.user_json).email, OWNER);
    // Close the window the way a user does, so WebKit writes local storage
    // out before the process ends; a signal could cut that write short.
    await first.session.closeWindow();
    await first.waitForExit();
  } finally {
    await first.close();
  }

  // ...and the next start restores the session from them: the workspace
  // shows the signed-in owner instead of the sign-in form.
  const second = await launchHost({ keychain: 'absent', dataHome: data, apiUrl: service.baseUrl });
  t.after(() => second.close());
  await second.waitForText(OWNER, 30000);
});
