// Writes the selected view with SheetJS, loaded only when the user exports.
// The host saves the download into the desktop's download folder.

import {
  EXPORT_COLUMNS,
  exportRecords,
  reportFileName,
  type PeriodRow,
  type PeriodView,
} from './report-views';

type SheetJs = typeof import('xlsx');

/** One sheet named after the view: a header row, then one row per period; empty without rows. */
export function buildReportWorkbook(xlsx: SheetJs, rows: readonly PeriodRow[], view: PeriodView) {
  const records = exportRecords(rows, view);
  const sheet = records.length
    ? xlsx.utils.json_to_sheet(records, { header: [...EXPORT_COLUMNS] })
    : xlsx.utils.aoa_to_sheet([]);
  const book = xlsx.utils.book_new();
  xlsx.utils.book_append_sheet(book, sheet, view.label);
  return book;
}

/** Saves the view's workbook under its dated name and answers the name. */
export async function saveReportExport(
  rows: readonly PeriodRow[],
  view: PeriodView,
  now: Date = new Date(),
): Promise<string> {
  const xlsx = await import('xlsx');
  const name = reportFileName(view, now);
  xlsx.writeFile(buildReportWorkbook(xlsx, rows, view), name);
  return name;
}
