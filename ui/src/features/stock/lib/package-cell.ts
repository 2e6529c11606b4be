import {
  PIECE_UNIT,
  itemNumber,
  type InventoryItem,
  type PackageType,
} from '@/core/records/inventory/inventory-item';

export interface PackageCellView {
  count: number;
  unit: string;
  /** Pieces per package; 0 hides the "(12 p/c)" note. */
  perPackage: number;
  perLabel: string;
  buying: number;
  selling: number;
}

/**
 * What a package column shows for an item, or null for the muted "-" when the
 * package is not held at all (no pieces per package, no count, no selling price).
 */
export function packageCell(
  item: InventoryItem,
  pkg: PackageType | 'Piece',
): PackageCellView | null {
  const key = pkg === 'Piece' ? 'Piece' : pkg.key;
  const perPackage = pkg === 'Piece' ? 1 : itemNumber(item, `itemsPer${key}`);
  const count = itemNumber(item, `quantityIn${key}`);
  const selling = itemNumber(item, `sellingPricePer${key}`);
  if (perPackage === 0 && count === 0 && selling === 0) return null;
  return {
    count,
    unit: pkg === 'Piece' ? PIECE_UNIT.unit : pkg.unit,
    perPackage,
    perLabel: pkg === 'Piece' ? PIECE_UNIT.perLabel : pkg.perLabel,
    buying: itemNumber(item, `buyingPricePer${key}`),
    selling,
  };
}
