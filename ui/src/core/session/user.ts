// The signed-in user record as the service sends it at sign-in. It is stored and
// used unchanged apart from the fields the session store merges; every field is
// optional because older accounts and other roles leave many of them out.

export type Role =
  | 'SUPER_ADMIN'
  | 'BUSINESS_OWNER'
  | 'BRANCH_MANAGER'
  | 'SHOP_ATTENDANT'
  | 'SUPPORT_ADMIN'
  | 'FINANCE_ADMIN'
  | 'AGGREGATOR';

/** A branch as embedded in the user's business; readers take `_id`, else `id`. */
export interface UserBranch {
  _id?: string;
  id?: string;
  branchName?: string;
  name?: string;
  [field: string]: unknown;
}

export interface UserBusiness {
  _id?: string;
  id?: string;
  name?: string;
  address?: string;
  phone?: string;
  email?: string;
  branches?: UserBranch[];
  [field: string]: unknown;
}

export interface User {
  _id?: string;
  id?: string;
  role?: Role | string;
  isOwner?: boolean;
  permissions?: string[];
  customPermissions?: Record<string, boolean>;
  onboardingBusinessType?: string;
  requirePasswordChange?: boolean;
  branchId?: string;
  businessId?: string;
  business?: UserBusiness;
  name?: string;
  firstName?: string;
  ownerName?: string;
  businessName?: string;
  email?: string;
  phone?: string;
  branchAddress?: string;
  referralCode?: string;
  code?: string;
  /** The payout account of the wallet (bank, code, number, holder), or null when none. */
  bankDetails?: Record<string, unknown> | null;
  [field: string]: unknown;
}

/** The keys under which the session outlives a restart (keychain accounts). */
export const SESSION_ITEMS = {
  accessToken: 'access_token',
  refreshToken: 'refresh_token',
  user: 'user_json',
} as const;
