import {
  useFilteredPages,
  type FilteredPages,
  type PagedSource,
} from '@/core/paging/use-filtered-pages';
import { getItems } from '@/core/records/inventory/inventory-service';
import {
  BARCODE_ROWS_PER_PAGE,
  BLANK_BARCODE_FILTERS,
  barcodeListQuery,
  readBarcodePage,
  type BarcodeFilters,
  type BarcodeListResult,
} from './lib/barcode-rules';

const BARCODE_SOURCE: PagedSource<BarcodeFilters, BarcodeListResult> = {
  initialFilters: BLANK_BARCODE_FILTERS,
  pageSize: BARCODE_ROWS_PER_PAGE,
  empty: (limit) => readBarcodePage(null, limit),
  load: async (filters, page, limit) =>
    readBarcodePage(
      await getItems(barcodeListQuery(filters, page, limit), { suppressToast: true }),
      limit,
    ),
  failedText: 'Failed to load items.',
  logTag: 'barcodes',
};

export type BarcodeList = FilteredPages<BarcodeFilters, BarcodeListResult>;

export function useBarcodeList(): BarcodeList {
  return useFilteredPages(BARCODE_SOURCE);
}
