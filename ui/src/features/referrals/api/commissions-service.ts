// The commission rates every user may read, signed in or not.

import { apiClient } from '@/core/api/api-client';

/** `GET /commissions/public/configs`: the body is the list of configurations. */
export async function getPublicConfigs(): Promise<unknown> {
  return (await apiClient.get('/commissions/public/configs')).data;
}
