// The price list's rules: the form and the body it sends, the filters and
// paging done on the client, and how a price reads in the table.

import { formatNaira, formatNumber } from '@/core/format';
import type { PageMeta } from '@/core/paging/page-meta';

export type CatalogType = 'product' | 'service';

export interface CatalogItem {
  _id?: string;
  name?: string;
  description?: string;
  price?: number | string;
  type?: CatalogType | string;
  unit?: string;
  currency?: string;
  [field: string]: unknown;
}

/** What the dialog edits; `price` is the text as typed. */
export interface CatalogForm {
  name: string;
  description: string;
  price: string;
  type: CatalogType;
  unit: string;
  currency: string;
}

/** What a save sends. */
export interface CatalogBody extends Omit<CatalogForm, 'price'> {
  price: number;
}

export const CATALOG_PER_PAGE = 20;

/** The type filter: "" keeps every item. */
export const TYPE_FILTERS: { value: '' | CatalogType; label: string }[] = [
  { value: '', label: 'All Types' },
  { value: 'product', label: 'Product' },
  { value: 'service', label: 'Service' },
];

export const BLANK_CATALOG_FORM: CatalogForm = {
  name: '',
  description: '',
  price: '',
  type: 'product',
  unit: '',
  currency: 'NGN',
};

export function catalogFormOf(item: CatalogItem): CatalogForm {
  return {
    name: item.name ?? '',
    description: item.description ?? '',
    price: item.price === undefined || item.price === null ? '' : String(item.price),
    type: item.type === 'service' ? 'service' : 'product',
    unit: item.unit ?? '',
    currency: item.currency || 'NGN',
  };
}

/** A price that is empty or not a number is sent as 0. */
export function readPrice(text: string): number {
  const n = text.trim() === '' ? 0 : Number(text);
  return Number.isFinite(n) ? n : 0;
}

export function catalogBody(form: CatalogForm): CatalogBody {
  return { ...form, price: readPrice(form.price), currency: form.currency.toUpperCase() };
}

export function filterCatalog(
  items: readonly CatalogItem[],
  type: '' | CatalogType,
  search: string,
): CatalogItem[] {
  const needle = search.trim().toLowerCase();
  return items.filter(
    (item) =>
      (!type || item.type === type) &&
      (!needle || (item.name ?? '').toLowerCase().includes(needle)),
  );
}

/** One page of the filtered list and the meta the pagination bar is given. */
export function pageOfCatalog(
  items: readonly CatalogItem[],
  page: number,
  limit: number,
): { rows: CatalogItem[]; meta: PageMeta } {
  const total = items.length;
  return {
    rows: items.slice((page - 1) * limit, page * limit),
    meta: { page, limit, total, lastPage: Math.max(1, Math.ceil(total / limit)) },
  };
}

/** "₦1,500" for naira, else the code, a space and the amount ("USD 1,234.5"). */
export function catalogPriceText(item: CatalogItem): string {
  const currency = item.currency || 'NGN';
  if (currency === 'NGN') return formatNaira(item.price);
  return `${currency} ${formatNumber(item.price)}`;
}

/** The type as the table's badge shows it, capitalised ("product" when missing). */
export function typeLabel(type: unknown): string {
  const text = typeof type === 'string' && type ? type : 'product';
  return text.charAt(0).toUpperCase() + text.slice(1);
}

export const deleteCatalogMessage = (item: CatalogItem): string =>
  `Delete "${item.name ?? ''}"? This cannot be undone.`;
