import { itemNumber, type InventoryItem } from '@/core/records/inventory/inventory-item';
import type { PackageType } from '@/core/records/sales/sale';

/** One way an item can be sold: a package type with its price and stock. */
export interface SellableOption {
  packageType: PackageType;
  label: string;
  price: number;
  buyPrice: number;
  availableQty: number;
}

const UNITS: readonly { packageType: PackageType; label: string; key: string }[] = [
  { packageType: 'carton', label: 'Carton', key: 'Carton' },
  { packageType: 'roll', label: 'Roll', key: 'Roll' },
  { packageType: 'pack', label: 'Pack', key: 'Pack' },
  { packageType: 'piece', label: 'Piece', key: 'Piece' },
];

/**
 * The options the checkout offers for an item, in the order carton, roll,
 * pack, piece. A package needs a price and stock in that package; loose pieces
 * need only a price (they are sold even when the piece count is 0).
 */
export function sellableOptions(item: InventoryItem): SellableOption[] {
  return UNITS.flatMap(({ packageType, label, key }) => {
    const option: SellableOption = {
      packageType,
      label,
      price: itemNumber(item, `sellingPricePer${key}`),
      buyPrice: itemNumber(item, `buyingPricePer${key}`),
      availableQty: itemNumber(item, `quantityIn${key}`),
    };
    if (option.price <= 0) return [];
    if (packageType !== 'piece' && option.availableQty <= 0) return [];
    return [option];
  });
}

/**
 * What one scan of an item adds: a single piece when pieces are sold, else
 * the smallest package offered. A shopper at the counter holds one of the
 * thing scanned far more often than a whole carton.
 */
export function scannedOption(options: readonly SellableOption[]): SellableOption | undefined {
  return options.find((o) => o.packageType === 'piece') ?? options[options.length - 1];
}

/** The option a number key picks after a scan: "1" the first offered, and so on. */
export function optionForKey(
  options: readonly SellableOption[],
  key: string,
): SellableOption | undefined {
  if (!/^[1-9]$/.test(key)) return undefined;
  return options[Number(key) - 1];
}
