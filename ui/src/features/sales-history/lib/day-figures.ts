// The day's takings and the debtor and part-payment statistics that come with
// every sales list answer (and are kept in its offline snapshot).

import { readAmount, toKobo } from '@/core/money/money';

export const DAY_FIGURE_MEMBERS = [
  'todayRevenue',
  'todayCashRevenue',
  'todayBankRevenue',
  'todayTransactions',
  'todayPartialRemaining',
  'todayDebtorAmount',
] as const;

const STATS_MEMBERS = ['debtorStats', 'partialStats'] as const;

/** The answer members the list keeps beside its rows, live and in the snapshot. */
export const SALES_EXTRA_MEMBERS: readonly string[] = [...DAY_FIGURE_MEMBERS, ...STATS_MEMBERS];

export type DayFigures = Record<(typeof DAY_FIGURE_MEMBERS)[number], number>;

export interface PeriodStat {
  count: number;
  totalAmount: number;
  remainingAmount: number;
}

export interface SalesStats {
  today: PeriodStat;
  weekly: PeriodStat;
  overall: PeriodStat;
}

const ZERO_STAT: PeriodStat = { count: 0, totalAmount: 0, remainingAmount: 0 };

export const EMPTY_STATS: SalesStats = { today: ZERO_STAT, weekly: ZERO_STAT, overall: ZERO_STAT };

/** The six figures of an answer or snapshot; each absent one counts as 0. */
export function readDayFigures(extras: Record<string, unknown>): DayFigures {
  const out = {} as DayFigures;
  for (const m of DAY_FIGURE_MEMBERS) out[m] = readAmount(extras[m]);
  return out;
}

function readStat(value: unknown): PeriodStat {
  const v = (value && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  return {
    count: readAmount(v.count),
    totalAmount: readAmount(v.totalAmount),
    remainingAmount: readAmount(v.remainingAmount),
  };
}

/** A statistics member, or undefined when the answer did not carry it (the old one stays). */
export function readStats(value: unknown): SalesStats | undefined {
  if (!value || typeof value !== 'object') return undefined;
  const v = value as Record<string, unknown>;
  return { today: readStat(v.today), weekly: readStat(v.weekly), overall: readStat(v.overall) };
}

/** Today's revenue over today's transactions, to the whole naira; 0 with no transactions. */
export function averageOrder(revenue: unknown, transactions: unknown): number {
  const count = readAmount(transactions);
  if (count <= 0) return 0;
  // Kobo over (count × 100) rounds once, at the whole naira.
  return Math.round(toKobo(revenue) / (count * 100));
}

export type FigureTone = 'green' | 'blue' | 'amber' | 'red' | undefined;

export interface DayCard {
  label: string;
  /** Shown with the naira formatter unless `plain`. */
  value: number;
  plain?: boolean;
  tone: FigureTone;
}

export function dayCards(f: DayFigures): DayCard[] {
  return [
    { label: 'Today Cash Revenue', value: f.todayCashRevenue, tone: 'green' },
    { label: 'Today Bank Revenue', value: f.todayBankRevenue, tone: 'blue' },
    { label: 'Today Total Revenue', value: f.todayRevenue, tone: undefined },
    { label: 'Today Transactions', value: f.todayTransactions, plain: true, tone: undefined },
    {
      label: 'Avg Order (Today)',
      value: averageOrder(f.todayRevenue, f.todayTransactions),
      tone: undefined,
    },
    { label: 'Today Partial Remaining', value: f.todayPartialRemaining, tone: 'amber' },
    { label: 'Today Debtor Amount', value: f.todayDebtorAmount, tone: 'red' },
  ];
}
