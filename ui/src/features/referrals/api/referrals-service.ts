// The referrals service: the user's own code and everyone who signed up
// through it. One REST call each; failures are reported by the page.

import { apiClient } from '@/core/api/api-client';
import { unwrapList } from '@/core/api/envelope';
import { readCode, type Referral } from '../lib/referral-rules';

/** `GET /referrals/code`: the code, empty when the answer holds none. */
export async function getCode(): Promise<string> {
  return readCode((await apiClient.get('/referrals/code')).data);
}

/** `GET /referrals/list`: the businesses and partners the user brought in. */
export async function getList(): Promise<Referral[]> {
  return unwrapList<Referral>((await apiClient.get('/referrals/list')).data);
}
