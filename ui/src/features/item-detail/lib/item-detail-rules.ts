// What the item page shows of an item: the information line, the counters,
// the packaging and pricing rows and the adjustment history.

import { recordId } from '@/core/api/envelope';
import { formatNaira } from '@/core/format';
import { readAmount } from '@/core/money/money';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';

/** Tabs of one item: this prefix and the item's id. */
export const ITEM_TAB_PREFIX = 'item_detail:';

export interface ItemStats {
  totalAdjustments: number;
  totalIncreased: number;
  totalDecreased: number;
}

export type ItemDetails = InventoryItem & { stats?: Partial<ItemStats> | null };

export interface AdjustmentEntry {
  _id?: string;
  createdAt?: string;
  adjustmentType?: string;
  previousQuantity?: number;
  updatedQuantity?: number;
  reason?: string;
  notes?: string | null;
  updatedBy?: { name?: string } | null;
  [field: string]: unknown;
}

/** The item of a details answer (`data`, else the body); null when it is empty. */
export function readDetails(body: unknown): ItemDetails | null {
  // An envelope is read through even when empty: `{ data: {} }` names no item.
  const item =
    body && typeof body === 'object' && 'data' in body ? (body as { data?: unknown }).data : body;
  if (!item || typeof item !== 'object' || Array.isArray(item)) return null;
  return Object.keys(item).length === 0 ? null : (item as ItemDetails);
}

/** The entries of a history answer (`data`, else the body); empty when there is no list. */
export function readHistory(body: unknown): AdjustmentEntry[] {
  if (Array.isArray(body)) return body as AdjustmentEntry[];
  const data = body && typeof body === 'object' ? (body as { data?: unknown }).data : undefined;
  return Array.isArray(data) ? (data as AdjustmentEntry[]) : [];
}

/** The item's id from the tab: its `itemId` parameter, else the tab id after the prefix. */
export function tabItemId(tabId: string, params: Record<string, unknown>): string {
  const fromParams = params.itemId;
  if (typeof fromParams === 'string' && fromParams) return fromParams;
  return tabId.startsWith(ITEM_TAB_PREFIX) ? tabId.slice(ITEM_TAB_PREFIX.length) : '';
}

/** The parts of the line under the title, in order; parts that do not apply are left out. */
export function infoParts(item: InventoryItem): string[] {
  const parts: string[] = [];

  const c = item.category;
  const embeddedName = c && typeof c === 'object' ? c.name : undefined;
  const category = embeddedName || recordId(c) || 'Uncategorized';
  parts.push(`Category: ${category}`);

  // Only a branch the service embedded is named; a bare id says nothing to a reader.
  const b = item.branchId;
  if (b && typeof b === 'object') {
    const name = b.branchName || b.name;
    if (name) parts.push(`Branch: ${name}`);
  }

  if (item.size) parts.push(`Size: ${item.size}`);

  if (item.barcode) {
    const source =
      item.barcodeSource === 'MERCAVOLT_GENERATED' ? 'Mercavolt Generated' : 'Manufacturer';
    parts.push(`Barcode: ${item.barcode} (${source})`);
  } else {
    parts.push('Barcode: Not set');
  }
  return parts;
}

/** The counters of the cards; each missing one reads 0. */
export function itemStats(item: ItemDetails): ItemStats {
  const s = item.stats ?? {};
  return {
    totalAdjustments: readAmount(s.totalAdjustments),
    totalIncreased: readAmount(s.totalIncreased),
    totalDecreased: readAmount(s.totalDecreased),
  };
}

export interface PricingRow {
  unit: string;
  quantity: number;
  buyPrice: string;
  sellPrice: string;
}

// Boxes are kept on the item but have no row here.
const PRICING_UNITS = ['Carton', 'Roll', 'Pack', 'Piece'] as const;

/** One row per unit that holds a quantity or a price. */
export function pricingRows(item: InventoryItem): PricingRow[] {
  return PRICING_UNITS.flatMap((unit) => {
    const quantity = readAmount(item[`quantityIn${unit}`]);
    const buying = readAmount(item[`buyingPricePer${unit}`]);
    const selling = readAmount(item[`sellingPricePer${unit}`]);
    if (quantity === 0 && buying === 0 && selling === 0) return [];
    return [{ unit, quantity, buyPrice: formatNaira(buying), sellPrice: formatNaira(selling) }];
  });
}

/** "increase" reads "Increase". */
export function adjustmentTypeLabel(type: unknown): string {
  const t = typeof type === 'string' ? type : '';
  return t ? t.charAt(0).toUpperCase() + t.slice(1) : '';
}

/** The reason, and the notes after a dash when there are any. */
export function reasonText(entry: AdjustmentEntry): string {
  const reason = entry.reason ?? '';
  return entry.notes ? `${reason} — ${entry.notes}` : reason;
}

export function adjustedBy(entry: AdjustmentEntry): string {
  return entry.updatedBy?.name || '—';
}
