import { formatNaira } from '@/core/format';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { sellableOptions, type SellableOption } from '../lib/sellable-options';

export interface ProductCardProps {
  item: InventoryItem;
  onAdd: (item: InventoryItem, option: SellableOption) => void;
}

/** One product with a button per way it can be sold. */
export function ProductCard({ item, onAdd }: ProductCardProps) {
  const options = sellableOptions(item);
  return (
    <div className="pos-product-card">
      <div className="pos-product-name">{item.name}</div>
      {options.length === 0 ? (
        <div className="pos-product-none">No sellable price set</div>
      ) : (
        options.map((option) => (
          <button
            type="button"
            key={option.packageType}
            className="pos-option-btn"
            title={option.packageType === 'piece' ? undefined : `${option.availableQty} available`}
            onClick={() => onAdd(item, option)}
          >
            <span>
              {option.label}: {formatNaira(option.price)}
            </span>
            {option.buyPrice > 0 && (
              <span className="pos-option-cost">(Cost: {formatNaira(option.buyPrice)})</span>
            )}
          </button>
        ))
      )}
    </div>
  );
}
