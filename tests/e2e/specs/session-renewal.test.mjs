// Access tokens that run out while the user works. The service is started with
// a two-second access-token lifetime and logs every request, so a scenario
// sees which calls were refused, renewed and resent.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { activateAccount, callService, registerBusiness, signInByApi } from '../lib/accounts.js';
import { SIGN_IN_TEXT, launchSignedOut } from '../lib/app.js';
import { removeDir, startService, tempDir, waitFor } from '../lib/index.js';

const OWNER = {
  name: 'Emeka Nwosu',
  email: `emeka.${process.pid}@nwosu-electronics.ng`,
  password: 'Alaba#Market9',
};

let service;
let serviceDir;

before(async () => {
  serviceDir = tempDir('mercavolt-service-');
  service = await startService({
    dataDir: serviceDir,
    args: ['--access-token-ttl', '2', '--access-log'],
  });
  await registerBusiness(service, {
    businessName: 'Nwosu Electronics',
    businessEmail: `sales.${process.pid}@nwosu-electronics.ng`,
    ownerName: OWNER.name,
    ownerEmail: OWNER.email,
  });
  await activateAccount(service, OWNER.email, OWNER.password);
});

after(async () => {
  await service?.stop();
  if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(serviceDir);
});

/** The service's access-log lines written after `mark` (a length of its log). */
function requestsSince(mark) {
  return service
    .log()
    .slice(mark)
    .split('\n')
    .map((line) => line.match(/^(GET|POST|PUT|PATCH|DELETE|OPTIONS) (\/\S*) (\d{3}) /))
    .filter(Boolean)
    .map(([, method, path, status]) => ({ method, path, status: Number(status) }));
}

/** Waits until the service refuses the access token the interface keeps; returns it. */
function tokenExpired(app) {
  return waitFor(
    async () => {
      const { access_token: token } = await app.keychainSession();
      const reply = await callService(service, 'GET', '/business/profile', { token });
      return reply.status === 401 && token;
    },
    { timeout: 30000, interval: 250, what: 'the access token to expire' },
  );
}

test('an expired access token is renewed and the refused requests resent, unnoticed by the user', async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  await app.waitForText(OWNER.name);

  const expired = await tokenExpired(app);
  const before = await app.keychainSession();
  // A session an earlier scenario left in the desktop keychain was restored at
  // launch and refused by this service; its toast is not what is checked here.
  await app.dismissToasts();
  const mark = service.log().length;
  await app.clickLabelled('Sync Data');
  const done = 'Sync complete. All data is up to date.';
  await waitFor(async () => (await app.toasts()).includes(done), { what: 'the sync report' });

  const requests = requestsSince(mark).filter((r) => r.method !== 'OPTIONS');
  const renewals = requests.filter((r) => r.path === '/api/v1/auth/refresh');
  assert.ok(renewals.length >= 1, `a renewal was made: ${JSON.stringify(requests)}`);
  assert.deepEqual(
    renewals.map((r) => r.status),
    renewals.map(() => 200),
  );
  // Every refused request was sent again after a renewal and then answered.
  requests.forEach((r, i) => {
    if (r.status !== 401) return;
    const renewal = requests.findIndex((q, j) => j > i && q.path === '/api/v1/auth/refresh');
    assert.ok(renewal > i, `${r.method} ${r.path} was followed by a renewal`);
    const resent = requests
      .slice(renewal + 1)
      .find((q) => q.method === r.method && q.path === r.path);
    assert.ok(resent, `${r.method} ${r.path} was resent`);
    assert.ok(
      resent.status >= 200 && resent.status < 300,
      `${r.method} ${r.path} resent: ${resent.status}`,
    );
  });
  assert.ok(
    requests.some((r) => r.status === 401),
    'a request met the expired token',
  );

  // Still signed in, with the renewed tokens in the keychain and no error shown.
  assert.equal(await app.hasText(SIGN_IN_TEXT), false);
  assert.deepEqual(
    (await app.toasts()).filter((m) => m !== done),
    [],
  );
  const renewed = await app.keychainSession();
  assert.notEqual(renewed.access_token, expired);
  assert.notEqual(renewed.refresh_token, before.refresh_token);
  assert.equal(renewed.user_json && JSON.parse(renewed.user_json).email, OWNER.email);

  await app.signOut();
});

test('when the renewal is refused the session ends and the sign-in screen returns', async (t) => {
  const app = await launchSignedOut({ apiUrl: service.baseUrl });
  t.after(() => app.host.close());
  await app.signIn(OWNER.email, OWNER.password);
  await app.waitForFrame();
  await app.waitForText(OWNER.name);

  // Changing the password elsewhere ends every other session of the account.
  const elsewhere = await signInByApi(service, OWNER.email, OWNER.password);
  const changed = await callService(service, 'POST', '/users/change-password', {
    token: elsewhere.accessToken,
    body: { newPassword: OWNER.password },
  });
  assert.equal(changed.status, 200, JSON.stringify(changed.body));
  await tokenExpired(app);

  const mark = service.log().length;
  await app.clickLabelled('Sync Data');
  await app.waitForText(SIGN_IN_TEXT);
  const renewals = requestsSince(mark).filter((r) => r.path === '/api/v1/auth/refresh');
  assert.deepEqual(
    renewals.map((r) => r.status),
    [401],
  );
  await app.waitForNoSession();
});
