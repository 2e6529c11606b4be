import { describe, expect, it } from 'vitest';
import * as XLSX from 'xlsx';
import { buildReportWorkbook } from './report-export';
import {
  DEFAULT_VIEW,
  PERIOD_VIEWS,
  exportRecords,
  periodLabel,
  readReport,
  reportFileName,
  viewRows,
  type PeriodView,
} from './report-views';

const view = (label: string): PeriodView => PERIOD_VIEWS.find((v) => v.label === label)!;

const REPORT = readReport({
  summary: { totalGrossSales: 10, totalExpenses: 2, totalNetProfit: 3, salesCount: 4 },
  dailyData: [{ date: '2026-12-16', sales: 5 }, { date: '2026-12-15' }],
  monthlyData: [
    { month: '2026-03', sales: 300, expenses: 30, profit: 100 },
    { month: '2026-02', sales: 200, expenses: 20, profit: 80 },
    { month: '2026-01', sales: 100.5, profit: -5 },
  ],
  quarterly3Data: [{ month: '2026-03' }, { month: '2026-02' }, { month: '2026-01' }],
  yearlyData: [{ year: 2026 }, { year: 2025 }],
});

describe('period views', () => {
  it('open on Monthly and keep their button order', () => {
    expect(DEFAULT_VIEW.label).toBe('Monthly');
    expect(PERIOD_VIEWS.map((v) => v.label)).toEqual([
      'Daily',
      'Monthly',
      'Last 3M',
      'Last 6M',
      'Yearly',
    ]);
  });

  it.each([
    ['Daily', ['2026-12-15', '2026-12-16']],
    ['Monthly', ['2026-01', '2026-02', '2026-03']],
    ['Last 3M', ['2026-01', '2026-02', '2026-03']],
    ['Last 6M', []],
    ['Yearly', ['2025', '2026']],
  ])('%s: the rows sent newest first run oldest first', (label, periods) => {
    const v = view(label);
    expect(viewRows(REPORT, v).map((r) => periodLabel(r, v))).toEqual(periods);
  });

  it('leave the report as sent (the reversal is a copy)', () => {
    viewRows(REPORT, DEFAULT_VIEW);
    expect(REPORT.monthlyData[0]!.month).toBe('2026-03');
  });

  it.each([
    ['no report', null],
    ['a report without summary or lists', { monthlyData: 'bad' }],
  ])('read %s as zero totals and empty lists', (_, body) => {
    const report = readReport(body);
    expect(report.summary).toEqual({
      totalGrossSales: 0,
      totalExpenses: 0,
      totalNetProfit: 0,
      salesCount: 0,
    });
    expect(PERIOD_VIEWS.map((v) => viewRows(report, v).length)).toEqual([0, 0, 0, 0, 0]);
    expect([report.paymentMethods, report.expenseCategories]).toEqual([[], []]);
  });
});

describe('the export', () => {
  it('has one record per row in the rows’ order, values as sent', () => {
    const v = view('Monthly');
    expect(exportRecords(viewRows(REPORT, v), v)).toEqual([
      {
        Period: '2026-01',
        'Total Sales (₦)': 100.5,
        'Total Expenses (₦)': undefined,
        'Net Profit (₦)': -5,
      },
      { Period: '2026-02', 'Total Sales (₦)': 200, 'Total Expenses (₦)': 20, 'Net Profit (₦)': 80 },
      {
        Period: '2026-03',
        'Total Sales (₦)': 300,
        'Total Expenses (₦)': 30,
        'Net Profit (₦)': 100,
      },
    ]);
  });

  it.each([
    ['Daily', 'report-daily-2025-03-01.xlsx'],
    ['Monthly', 'report-monthly-2025-03-01.xlsx'],
    ['Last 3M', 'report-last 3m-2025-03-01.xlsx'],
    ['Last 6M', 'report-last 6m-2025-03-01.xlsx'],
    ['Yearly', 'report-yearly-2025-03-01.xlsx'],
  ])('%s is saved as %s (the UTC date)', (label, name) => {
    // 23:30 UTC on 1 March is already 2 March in Lagos: the name carries the UTC date.
    expect(reportFileName(view(label), new Date('2025-03-01T23:30:00Z'))).toBe(name);
  });

  function readBack(label: string, rows = viewRows(REPORT, view(label))) {
    const book = buildReportWorkbook(XLSX, rows, view(label));
    const bytes = XLSX.write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer;
    const back = XLSX.read(bytes, { type: 'array' });
    return { names: back.SheetNames, sheet: back.Sheets[back.SheetNames[0]!]! };
  }

  it('writes a sheet named after the view whose rows match, numbers as numbers', () => {
    const { names, sheet } = readBack('Monthly');
    expect(names).toEqual(['Monthly']);
    expect(XLSX.utils.sheet_to_json(sheet, { header: 1, defval: null })).toEqual([
      ['Period', 'Total Sales (₦)', 'Total Expenses (₦)', 'Net Profit (₦)'],
      ['2026-01', 100.5, null, -5],
      ['2026-02', 200, 20, 80],
      ['2026-03', 300, 30, 100],
    ]);
    expect(sheet['B2']).toMatchObject({ t: 'n', v: 100.5 });
    expect(sheet['C2']).toBeUndefined();
  });

  it('names the sheet "Last 3M", blank and capitals kept', () => {
    expect(readBack('Last 3M').names).toEqual(['Last 3M']);
  });

  it('writes an empty sheet under the label when there are no rows', () => {
    const { names, sheet } = readBack('Last 6M');
    expect(names).toEqual(['Last 6M']);
    expect(XLSX.utils.sheet_to_json(sheet, { header: 1 })).toEqual([]);
  });
});
