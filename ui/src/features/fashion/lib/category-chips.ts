// The category chips above the fashion stock: one for every category, after
// the chip for no category.
import { FASHION_CATEGORIES } from './fashion-types';

export const CHECKOUT_ALL_CHIP = 'All';
export const STOCK_LIST_ALL_CHIP = 'All Categories';

export interface CategoryChip {
  /** The category key sent with the request; empty for every category. */
  key: string;
  label: string;
}

/** A category key as shown: its first letter in upper case ("ready-wear" -> "Ready-wear"). */
export function categoryLabel(key: string): string {
  return key ? key.charAt(0).toUpperCase() + key.slice(1) : key;
}

/** The chips in order, the no-category chip first under `allLabel`. */
export function categoryChips(allLabel: string): CategoryChip[] {
  return [
    { key: '', label: allLabel },
    ...FASHION_CATEGORIES.map((key) => ({ key, label: categoryLabel(key) })),
  ];
}
