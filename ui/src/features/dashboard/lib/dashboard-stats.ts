// The dashboard's figures as the screen shows them: the branch it asks for,
// the statistics read with their defaults, the cards' change line and the
// parked carts' lines.

import { recordId, unwrapResult } from '@/core/api/envelope';
import type { ParkedCart } from '@/core/modules/feature-module';
import { fromKobo, lineTotalKobo, readAmount } from '@/core/money/money';
import type { User } from '@/core/session/user';

export interface TrendPoint {
  name?: string;
  total?: number;
}

export interface TopSeller {
  id?: string;
  name?: string;
  quantitySold?: number;
  revenue?: number;
}

export interface CategoryShare {
  name?: string;
  value?: number;
}

export interface DashboardStats {
  todaySales: number;
  todayProfit: number;
  todayCount: number;
  itemCount: number;
  weeklyTrends: TrendPoint[];
  topSellingItems: TopSeller[];
  categoryDistribution: CategoryShare[];
}

/** What the page shows before (or without) an answer. */
export const DEFAULT_STATS: DashboardStats = {
  todaySales: 0,
  todayProfit: 0,
  todayCount: 0,
  itemCount: 0,
  weeklyTrends: [],
  topSellingItems: [],
  categoryDistribution: [],
};

/** The user's own branch, else the first branch of the business, else none (all branches). */
export function dashboardBranchId(user: User | null | undefined): string | undefined {
  return user?.branchId || recordId(user?.business?.branches?.[0]) || undefined;
}

function list<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/** The statistics of an answer (its `data`, else the body); missing members take the defaults. */
export function readDashboardStats(body: unknown): DashboardStats {
  const raw = unwrapResult<Record<string, unknown> | null>(body) ?? {};
  const record = typeof raw === 'object' ? raw : {};
  return {
    todaySales: readAmount(record.todaySales),
    todayProfit: readAmount(record.todayProfit),
    todayCount: readAmount(record.todayCount),
    itemCount: readAmount(record.itemCount),
    weeklyTrends: list(record.weeklyTrends),
    topSellingItems: list(record.topSellingItems),
    categoryDistribution: list(record.categoryDistribution),
  };
}

export interface ChangeLine {
  text: string;
  positive: boolean;
}

/** "↑ 4%" for a change of 0 or more (shown as positive), "↓ 4%" below 0. */
export function changeLine(change: number): ChangeLine {
  const positive = change >= 0;
  return { text: `${positive ? '↑' : '↓'} ${Math.abs(change)}%`, positive };
}

/** A parked cart's total: price × quantity − discount over its lines, a bad discount counting 0. */
export function draftTotal(draft: ParkedCart): number {
  const lines = Array.isArray(draft.cart) ? draft.cart : [];
  return fromKobo(
    lines.reduce((sum, l) => sum + lineTotalKobo(l.sellingPrice, l.quantity, l.discount), 0),
  );
}

export const DRAFTS_SHOWN = 5;

/** The carts listed (the first five of the store, newest first) and how many are left out. */
export function draftsToList(drafts: readonly ParkedCart[]): {
  shown: readonly ParkedCart[];
  more: number;
} {
  return {
    shown: drafts.slice(0, DRAFTS_SHOWN),
    more: Math.max(0, drafts.length - DRAFTS_SHOWN),
  };
}
