// What most scenarios start from: a fresh service with one registered
// business whose owner has chosen their password, signed in over the API.

import { activateAccount, callService, registerBusiness, signInByApi } from './accounts.js';
import { removeDir, tempDir } from './host.js';
import { startService } from './service.js';

/**
 * Starts a service in a temporary folder (`dataDir`) and registers
 * `businessName` (`shopEmail`, of `businessType`, POS unless given) with
 * `owner` ({ name, email, password }); `serviceArgs` are further
 * command-line arguments of the service. The answer calls the service as the
 * owner (`as(method, route, body)`), names the first branch, and `close()`
 * stops the service and removes its folder (kept when MERCAVOLT_E2E_KEEP is
 * set).
 */
export async function openShop({ businessName, shopEmail, owner, businessType, serviceArgs = [] }) {
  const dataDir = tempDir('mercavolt-service-');
  const service = await startService({ dataDir, args: serviceArgs });
  await registerBusiness(service, {
    businessName,
    businessEmail: shopEmail,
    ownerName: owner.name,
    ownerEmail: owner.email,
    ...(businessType ? { businessType } : {}),
  });
  await activateAccount(service, owner.email, owner.password);
  const token = (await signInByApi(service, owner.email, owner.password)).accessToken;
  const as = (method, route, body) => callService(service, method, route, { token, body });
  const branch = (await as('GET', '/branches')).body.data[0];
  return {
    service,
    dataDir,
    token,
    as,
    branch,
    async close() {
      await service.stop();
      if (!process.env.MERCAVOLT_E2E_KEEP) removeDir(dataDir);
    },
  };
}
