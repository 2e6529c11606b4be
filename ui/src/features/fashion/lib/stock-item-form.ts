// The fashion stock list's rules: when stock reads as low, and the add / edit
// form of a stock item with its checks before anything is sent.
import { presentAmount, readAmount } from '@/core/money/money';
import { FASHION_CATEGORIES, type FashionItem, type FashionItemBody } from './fashion-types';

/** Stock at or under this many units shows in red. */
export const LOW_STOCK_LIMIT = 5;

export function isLowStock(quantity: unknown): boolean {
  return readAmount(quantity) <= LOW_STOCK_LIMIT;
}

/** The dialog's fields as typed. */
export interface StockItemForm {
  name: string;
  category: string;
  unit: string;
  quantity: string;
  buyingPrice: string;
  sellingPrice: string;
}

export const NAME_MAX = 200;
export const UNIT_MAX = 20;

export function blankStockItemForm(): StockItemForm {
  return {
    name: '',
    category: FASHION_CATEGORIES[0],
    unit: '',
    quantity: '0',
    buyingPrice: '0',
    sellingPrice: '0',
  };
}

const asText = (value: unknown) => String(readAmount(value));

export function stockItemFormOf(item: FashionItem): StockItemForm {
  return {
    name: item.name ?? '',
    category: (FASHION_CATEGORIES as readonly string[]).includes(item.category)
      ? item.category
      : 'other',
    unit: item.unit ?? '',
    quantity: asText(item.quantity),
    buyingPrice: asText(item.buyingPrice),
    sellingPrice: asText(item.sellingPrice),
  };
}

const NUMBER_FIELDS = [
  ['quantity', 'Quantity'],
  ['buyingPrice', 'Buying price'],
  ['sellingPrice', 'Selling price'],
] as const;

/** The first thing wrong with the form, or null when it may be sent. */
export function stockItemProblem(form: StockItemForm): string | null {
  if (!form.name.trim()) return 'Name is required.';
  if (!form.unit.trim()) return 'Unit is required.';
  for (const [field, label] of NUMBER_FIELDS) {
    const n = presentAmount(form[field].trim());
    if (n === undefined || n < 0) return `${label} must be a number of 0 or more.`;
  }
  if (!Number.isInteger(Number(form.quantity) * 4)) {
    return 'Quantity must be in steps of 0.25 (e.g. 1, 1.25, 1.5).';
  }
  return null;
}

/** The body sent for a form that passed its checks. */
export function stockItemBody(form: StockItemForm): FashionItemBody {
  return {
    name: form.name.trim(),
    category: form.category,
    unit: form.unit.trim(),
    quantity: Number(form.quantity),
    buyingPrice: Number(form.buyingPrice),
    sellingPrice: Number(form.sellingPrice),
  };
}
