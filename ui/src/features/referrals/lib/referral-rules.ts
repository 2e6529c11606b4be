// The referral network: the invitation links built on the user's code, the
// code as the service may word it, and what an invitation earns.

import { PUBLIC_SITE_URL } from '@/core/config';
import type { User } from '@/core/session/user';

export interface Referral {
  _id?: string;
  name?: string;
  email?: string;
  role?: string;
  createdAt?: string;
  status?: string;
}

export interface CommissionConfig {
  referralType?: string;
  isActive?: boolean;
  percentage?: number;
  fixedAmount?: number;
}

export interface InviteRates {
  /** Highest commission for inviting a business, in per cent. */
  businessPercentage: number;
  /** Bonus for inviting an aggregator, in naira. */
  aggregatorBonus: number;
}

export const DEFAULT_RATES: InviteRates = { businessPercentage: 25, aggregatorBonus: 2000 };

/** The two invitation links; the code goes in as it is. */
export function inviteLinks(code: string, site: string = PUBLIC_SITE_URL) {
  return {
    business: `${site}/register?ref=${code}`,
    aggregator: `${site}/aggregator/register?ref=${code}`,
  };
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The code the signed-in user's record carries: `referralCode`, else `code`. */
export function userCode(user: User | null | undefined): string {
  return text(user?.referralCode) || text(user?.code);
}

/**
 * The code of a `/referrals/code` answer: `data.code`, else `code`, else
 * `data` as bare text, else `referralCode`; empty when none is there.
 */
export function readCode(body: unknown): string {
  if (!body || typeof body !== 'object') return '';
  const { data, code, referralCode } = body as Record<string, unknown>;
  const nested = data && typeof data === 'object' ? (data as { code?: unknown }).code : undefined;
  return text(nested) || text(code) || text(data) || text(referralCode);
}

function activeValue(
  configs: readonly CommissionConfig[],
  type: string,
  member: 'percentage' | 'fixedAmount',
): number | undefined {
  const first = configs.find((c) => c?.referralType === type && c.isActive);
  const value = Number(first?.[member]);
  return Number.isFinite(value) && value !== 0 ? value : undefined;
}

/**
 * What invitations earn, from the first active entry of each type; a missing
 * entry or a zero keeps the current figure.
 */
export function readRates(configs: unknown, current: InviteRates = DEFAULT_RATES): InviteRates {
  const list = Array.isArray(configs) ? (configs as CommissionConfig[]) : [];
  return {
    businessPercentage:
      activeValue(list, 'AGG_INVITE_BO', 'percentage') ?? current.businessPercentage,
    aggregatorBonus:
      activeValue(list, 'AGGREGATOR_INVITE_BONUS', 'fixedAmount') ?? current.aggregatorBonus,
  };
}

export function roleTone(role: string | undefined): 'success' | 'info' {
  return role === 'BUSINESS_OWNER' ? 'success' : 'info';
}
