// Writes the export with SheetJS, which is loaded only when the user exports.

import type { Sale } from '@/core/records/sales/sale';
import {
  EXPORT_COLUMNS,
  EXPORT_SHEET_NAME,
  exportFileName,
  exportRow,
  type ExportFormat,
} from './export-rows';

type SheetJs = typeof import('xlsx');

/** The workbook of the rows shown: one sheet, one row per sale, the columns in their order. */
export function buildSalesWorkbook(xlsx: SheetJs, sales: readonly Sale[]) {
  const sheet = xlsx.utils.json_to_sheet(sales.map(exportRow), {
    header: [...EXPORT_COLUMNS],
  });
  const book = xlsx.utils.book_new();
  xlsx.utils.book_append_sheet(book, sheet, EXPORT_SHEET_NAME);
  return book;
}

/** Saves the export under its dated name; the CSV is the same sheet as comma-separated text. */
export async function saveSalesExport(
  sales: readonly Sale[],
  format: ExportFormat,
  now: Date = new Date(),
): Promise<string> {
  const xlsx = await import('xlsx');
  const name = exportFileName(format, now);
  xlsx.writeFile(buildSalesWorkbook(xlsx, sales), name, { bookType: format });
  return name;
}
