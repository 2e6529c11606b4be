// The inventory item as the service sends it, and the package types every
// stock screen lays out the same way. Checkout, item detail, analytics and
// branches read items too, so the record lives here rather than in a feature.

import { recordId } from '../../api/envelope';
import { readAmount } from '@/core/money/money';

export type BarcodeSource = 'MANUFACTURER' | 'MERCAVOLT_GENERATED';

/** Wire key of a package type, as in `quantityInCarton` or `sellingPricePerBox`. */
export type PackageKey = 'Carton' | 'Roll' | 'Pack' | 'Box';

/** The loose piece shares the price and count naming of the packages. */
export type UnitKey = PackageKey | 'Piece';

type PackageField =
  | `quantityIn${PackageKey}`
  | `itemsPer${PackageKey}`
  | `piecesPer${PackageKey}`
  | `buyingPricePer${PackageKey}`
  | `sellingPricePer${PackageKey}`
  | 'quantityInPiece'
  | 'buyingPricePerPiece'
  | 'sellingPricePerPiece';

export interface BranchRef {
  _id?: string;
  id?: string;
  branchName?: string;
  name?: string;
}

export interface CategoryRef {
  _id?: string;
  id?: string;
  name?: string;
}

export type InventoryItem = {
  _id?: string;
  id?: string;
  name?: string;
  /** The id, or the branch record embedded by the service. */
  branchId?: string | BranchRef | null;
  /** A business category id, or the embedded category. */
  category?: string | CategoryRef | null;
  size?: string;
  barcode?: string | null;
  barcodeSource?: BarcodeSource | null;
  /** Stock in pieces. */
  totalQuantity?: number;
  batchNumber?: string | null;
  expiryDate?: string | null;
  daysRemaining?: number | null;
  /** Set on rows taken from the mutation queue; never sent. */
  _pendingSync?: boolean;
} & Partial<Record<PackageField, number>> & { [field: string]: unknown };

/** How one package type is labelled on the list and in the item form. */
export interface PackageType {
  key: PackageKey;
  listColumn: string;
  unit: string;
  perLabel: string;
  formName: string;
  countLabel: string;
  perPackageLabel: string;
  flag: 'hasCartons' | 'hasRolls' | 'hasBoxes' | 'hasPacks';
  /** "Has Cartons" … the form's checkbox. */
  checkboxLabel: string;
}

/** Display order of the list columns and the form sections. */
export const PACKAGE_TYPES: readonly PackageType[] = [
  {
    key: 'Carton',
    listColumn: 'Carton',
    unit: 'Ctn',
    perLabel: 'p/c',
    formName: 'Carton',
    countLabel: 'No of Cartons',
    perPackageLabel: 'Quantity in 1 Carton',
    flag: 'hasCartons',
    checkboxLabel: 'Has Cartons',
  },
  {
    key: 'Roll',
    listColumn: 'Roll',
    unit: 'Roll',
    perLabel: 'p/r',
    formName: 'Roll',
    countLabel: 'No of Rolls',
    perPackageLabel: 'Quantity in 1 Roll',
    flag: 'hasRolls',
    checkboxLabel: 'Has Rolls',
  },
  {
    key: 'Box',
    listColumn: 'Box',
    unit: 'Box',
    perLabel: 'p/b',
    formName: 'Box',
    countLabel: 'No of Boxes',
    perPackageLabel: 'Quantity in 1 Box',
    flag: 'hasBoxes',
    checkboxLabel: 'Has Boxes',
  },
  {
    key: 'Pack',
    listColumn: 'Pack',
    unit: 'Pack',
    perLabel: 'p/pk',
    formName: 'Packet',
    countLabel: 'No of Packets',
    perPackageLabel: 'Quantity in 1 Packet',
    flag: 'hasPacks',
    checkboxLabel: 'Has Packets',
  },
];

/** The order the packages take in a create or update body. */
export const PAYLOAD_PACKAGE_ORDER: readonly PackageKey[] = ['Carton', 'Roll', 'Pack', 'Box'];

export const PIECE_UNIT = { listColumn: 'Piece', unit: 'Pcs', perLabel: '' } as const;

/** Prefix of the ids given to items created while offline, before the service has them. */
export const OFFLINE_ITEM_PREFIX = 'offline-item-';

export function itemId(item: InventoryItem | null | undefined): string | undefined {
  return recordId(item);
}

/** True for a row the service has not stored yet (its create is still queued). */
export function isOfflineItem(item: InventoryItem | null | undefined): boolean {
  return itemId(item)?.startsWith(OFFLINE_ITEM_PREFIX) ?? false;
}

/** A numeric field of an item; missing or unreadable values count as 0. */
export function itemNumber(item: InventoryItem, field: string): number {
  return readAmount(item[field]);
}
