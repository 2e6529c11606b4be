// Accounts prepared through the service's own API, for scenarios whose
// subject is not the sign-up itself. Passwords come from the service's outbox,
// as a new user would read them from their mail.

/** One request to the service; resolves with { status, body } (never throws on a status). */
export async function callService(service, method, path, { body, token } = {}) {
  const headers = { 'content-type': 'application/json' };
  if (token) headers.authorization = `Bearer ${token}`;
  const response = await fetch(`${service.baseUrl}${path}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  let parsed = null;
  try {
    parsed = text ? JSON.parse(text) : null;
  } catch {
    parsed = text;
  }
  return { status: response.status, body: parsed };
}

async function expectOk(what, reply) {
  if (reply.status < 200 || reply.status > 299) {
    throw new Error(`${what}: ${reply.status} ${JSON.stringify(reply.body)}`);
  }
  return reply.body?.data;
}

/** The temporary password of the newest message to `email` in the outbox. */
export function temporaryPasswordFor(service, email) {
  const mail = service
    .outbox()
    .filter((m) => m.to?.toLowerCase().includes(email.toLowerCase()))
    .pop();
  const found = mail?.body.match(/^Temporary password: (\S+)$/m);
  if (!found) throw new Error(`no temporary password for ${email} in the outbox`);
  return found[1];
}

/** POST /auth/login; resolves with { accessToken, refreshToken, user, ... }. */
export async function signInByApi(service, email, password) {
  return expectOk(
    `sign-in of ${email}`,
    await callService(service, 'POST', '/auth/login', { body: { email, password } }),
  );
}

/**
 * Signs in with the mailed temporary password and replaces it with
 * `newPassword`, as a new account does at its first sign-in.
 */
export async function activateAccount(service, email, newPassword) {
  const grant = await signInByApi(service, email, temporaryPasswordFor(service, email));
  await expectOk(
    `password change of ${email}`,
    await callService(service, 'POST', '/users/change-password', {
      token: grant.accessToken,
      body: { newPassword },
    }),
  );
}

/** Registers a business (POS type unless given); the owner must still be activated. */
export async function registerBusiness(service, fields) {
  return expectOk(
    `registration of ${fields.ownerEmail}`,
    await callService(service, 'POST', '/business/register', {
      body: { businessType: 'POS', businessPhone: '+234 803 555 0100', ...fields },
    }),
  );
}
