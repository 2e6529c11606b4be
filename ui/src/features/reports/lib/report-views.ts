// The aggregated report as the Reports page arranges it: the five period
// views, their rows in time order, and the export's records and names.

import { readAmount } from '@/core/money/money';

export interface PeriodRow {
  date?: string | number;
  month?: string | number;
  year?: string | number;
  sales?: number;
  expenses?: number;
  profit?: number;
  [member: string]: unknown;
}

export interface NamedValue {
  name?: string;
  value?: number;
}

export interface ReportSummary {
  totalGrossSales: number;
  totalExpenses: number;
  totalNetProfit: number;
  salesCount: number;
}

export interface AggregatedReport {
  summary: ReportSummary;
  dailyData: PeriodRow[];
  monthlyData: PeriodRow[];
  quarterly3Data: PeriodRow[];
  quarterly6Data: PeriodRow[];
  yearlyData: PeriodRow[];
  paymentMethods: NamedValue[];
  expenseCategories: NamedValue[];
}

type PeriodMember =
  'dailyData' | 'monthlyData' | 'quarterly3Data' | 'quarterly6Data' | 'yearlyData';

export interface PeriodView {
  member: PeriodMember;
  label: string;
  key: 'date' | 'month' | 'year';
}

/** In the order of their buttons. */
export const PERIOD_VIEWS: readonly PeriodView[] = [
  { member: 'dailyData', label: 'Daily', key: 'date' },
  { member: 'monthlyData', label: 'Monthly', key: 'month' },
  { member: 'quarterly3Data', label: 'Last 3M', key: 'month' },
  { member: 'quarterly6Data', label: 'Last 6M', key: 'month' },
  { member: 'yearlyData', label: 'Yearly', key: 'year' },
];

export const DEFAULT_VIEW: PeriodView = PERIOD_VIEWS[1]!;

function list<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/** The report of an answer body (read as sent, no `data` unwrapping); no answer reads as zeros. */
export function readReport(body: unknown): AggregatedReport {
  const r = (body && typeof body === 'object' ? body : {}) as Record<string, unknown>;
  const s = (r.summary && typeof r.summary === 'object' ? r.summary : {}) as Record<
    string,
    unknown
  >;
  return {
    summary: {
      totalGrossSales: readAmount(s.totalGrossSales),
      totalExpenses: readAmount(s.totalExpenses),
      totalNetProfit: readAmount(s.totalNetProfit),
      salesCount: readAmount(s.salesCount),
    },
    dailyData: list(r.dailyData),
    monthlyData: list(r.monthlyData),
    quarterly3Data: list(r.quarterly3Data),
    quarterly6Data: list(r.quarterly6Data),
    yearlyData: list(r.yearlyData),
    paymentMethods: list(r.paymentMethods),
    expenseCategories: list(r.expenseCategories),
  };
}

/**
 * The rows of a view, oldest first: the service sends them newest first.
 * Charts, table and export all use this order.
 */
export function viewRows(report: AggregatedReport, view: PeriodView): PeriodRow[] {
  return [...report[view.member]].reverse();
}

/** A row's period as text (its key's value; empty when missing). */
export function periodLabel(row: PeriodRow, view: PeriodView): string {
  const value = row[view.key];
  return value === undefined || value === null ? '' : String(value);
}

export const EXPORT_COLUMNS = [
  'Period',
  'Total Sales (₦)',
  'Total Expenses (₦)',
  'Net Profit (₦)',
] as const;

export type ExportRecord = Record<(typeof EXPORT_COLUMNS)[number], unknown>;

/** One record per row, values as the service sent them (a missing one stays missing). */
export function exportRecords(rows: readonly PeriodRow[], view: PeriodView): ExportRecord[] {
  return rows.map((row) => ({
    Period: row[view.key],
    'Total Sales (₦)': row.sales,
    'Total Expenses (₦)': row.expenses,
    'Net Profit (₦)': row.profit,
  }));
}

/** `report-<label in lower case>-<UTC date>.xlsx`; the label keeps its blank ("last 3m"). */
export function reportFileName(view: PeriodView, now: Date = new Date()): string {
  return `report-${view.label.toLowerCase()}-${now.toISOString().slice(0, 10)}.xlsx`;
}
