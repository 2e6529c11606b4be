// A stand-in for the bank account lookup provider, on loopback: the one
// outside party the account-name checks speak to. Its side of the contract:
// GET /resolve with the number and the bank's code and the secret as a bearer
// header; the name comes back inside `data`, an account it does not know is 404.

import http from 'node:http';

/** The secret the service is started with (MERCAVOLT_BANK_LOOKUP_SECRET). */
export const LOOKUP_SECRET = 'e2e-lookup-secret';

// A GTBank (058) number whose NUBAN check digit is right, the one account the
// provider knows.
export const KNOWN_ACCOUNT = { bankCode: '058', number: '0123456785', name: 'ADA OBI' };

/**
 * Starts the provider; resolves with { url, lookups, close() }, where
 * `lookups` records every request ({ path, number, bank, auth }) in order.
 */
export function startBankLookup() {
  const lookups = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://provider');
    const number = url.searchParams.get('account_number');
    const bank = url.searchParams.get('bank_code');
    lookups.push({ path: url.pathname, number, bank, auth: req.headers.authorization });
    const known =
      url.pathname === '/resolve' &&
      req.headers.authorization === `Bearer ${LOOKUP_SECRET}` &&
      number === KNOWN_ACCOUNT.number &&
      bank === KNOWN_ACCOUNT.bankCode;
    res.writeHead(known ? 200 : 404, { 'Content-Type': 'application/json' });
    res.end(
      JSON.stringify(
        known
          ? { status: true, data: { account_name: KNOWN_ACCOUNT.name } }
          : { message: 'not found' },
      ),
    );
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () =>
      resolve({
        url: `http://127.0.0.1:${server.address().port}`,
        lookups,
        close: () => new Promise((done) => server.close(done)),
      }),
    );
  });
}

/** Arguments and environment that point a service at `provider`. */
export function withBankLookup(provider, start) {
  // The service reads the secret from its environment when it starts.
  process.env.MERCAVOLT_BANK_LOOKUP_SECRET = LOOKUP_SECRET;
  return start(['--bank-lookup-url', provider.url]).finally(() => {
    delete process.env.MERCAVOLT_BANK_LOOKUP_SECRET;
  });
}
