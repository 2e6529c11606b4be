import { Trash2 } from 'lucide-react';
import { useState } from 'react';
import { formatNaira, formatNumber } from '@/core/format';
import { lineAmount, typedAmount, type FashionCartLine } from '../lib/fashion-cart';

export interface FashionCartLineRowProps {
  line: FashionCartLine;
  canDiscount: boolean;
  onChange: (line: FashionCartLine) => void;
  onStep: (direction: 1 | -1) => void;
  onRemove: () => void;
}

/** One cart line: remove, quarter steps, its price and discount, and its amount. */
export function FashionCartLineRow({
  line,
  canDiscount,
  onChange,
  onStep,
  onRemove,
}: FashionCartLineRowProps) {
  // The fields keep what is typed ("", "12.") while the line keeps the number.
  const [priceText, setPriceText] = useState(String(line.sellingPrice));
  const [discountText, setDiscountText] = useState(line.discount ? String(line.discount) : '');

  return (
    <div className="fpos-line" data-line={line.inventoryId}>
      <div className="fpos-line-top">
        <span className="fpos-line-name">{line.name}</span>
        <button
          type="button"
          className="fpos-line-remove"
          title="Remove"
          aria-label={`Remove ${line.name}`}
          onClick={onRemove}
        >
          <Trash2 size={14} aria-hidden="true" />
        </button>
      </div>
      <div className="fpos-line-controls">
        <button type="button" className="fpos-step" onClick={() => onStep(-1)}>
          -
        </button>
        <span className="fpos-line-qty">
          {formatNumber(line.quantity)} {line.unit}
        </span>
        <button type="button" className="fpos-step" onClick={() => onStep(1)}>
          +
        </button>
        <input
          className="input-field fpos-line-field"
          type="number"
          min="0"
          step="0.01"
          placeholder="Price"
          aria-label={`Price of ${line.name}`}
          value={priceText}
          onChange={(e) => {
            setPriceText(e.target.value);
            onChange({ ...line, sellingPrice: typedAmount(e.target.value) });
          }}
        />
        {canDiscount && (
          <input
            className="input-field fpos-line-field"
            type="number"
            min="0"
            step="0.01"
            placeholder="Disc ₦"
            aria-label={`Discount on ${line.name}`}
            value={discountText}
            onChange={(e) => {
              setDiscountText(e.target.value);
              onChange({ ...line, discount: typedAmount(e.target.value) });
            }}
          />
        )}
        <span className="fpos-line-amount">{formatNaira(lineAmount(line))}</span>
      </div>
    </div>
  );
}
