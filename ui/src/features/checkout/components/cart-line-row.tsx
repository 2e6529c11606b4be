import { useState } from 'react';
import { formatNaira } from '@/core/format';
import { readAmount } from '@/core/money/money';
import type { CartLine } from '../lib/cart';
import { formatQuantity } from '../lib/quantity';

export interface CartLineRowProps {
  line: CartLine;
  /** The quantity text while it is being typed, if any. */
  quantityText: string | undefined;
  canDiscount: boolean;
  onStep: (direction: 1 | -1) => void;
  onType: (text: string) => void;
  onCommit: () => void;
  onDiscount: (text: string) => void;
  onRemove: () => void;
}

export function CartLineRow({
  line,
  quantityText,
  canDiscount,
  onStep,
  onType,
  onCommit,
  onDiscount,
  onRemove,
}: CartLineRowProps) {
  // The discount field keeps its own text ("0.", "") while the line keeps the number.
  const [discountText, setDiscountText] = useState(
    line.discount === 0 ? '' : String(line.discount),
  );
  const [shownDiscount, setShownDiscount] = useState(line.discount);
  if (shownDiscount !== line.discount) {
    // Changed from outside (a draft loaded into the screen): show the new value.
    setShownDiscount(line.discount);
    if (readAmount(discountText) !== line.discount) {
      setDiscountText(line.discount === 0 ? '' : String(line.discount));
    }
  }

  return (
    <div className="pos-line" data-line={line.key}>
      <div className="pos-line-top">
        <div className="pos-line-info">
          <div className="pos-line-name">{line.name}</div>
          <div className="pos-line-sub">
            {line.packageType} · {formatNaira(line.sellingPrice)} each
          </div>
        </div>
        <button
          type="button"
          className="pos-line-remove"
          title="Remove item"
          aria-label="Remove item"
          onClick={onRemove}
        >
          ×
        </button>
      </div>
      <div className="pos-line-controls">
        <div className="pos-qty">
          <button
            type="button"
            className="pos-qty-btn"
            title="Decrease by 0.25"
            aria-label="Decrease by 0.25"
            onClick={() => onStep(-1)}
          >
            −
          </button>
          <input
            className="pos-qty-input"
            aria-label="Quantity"
            inputMode="decimal"
            value={quantityText ?? formatQuantity(line.quantity)}
            onChange={(e) => onType(e.target.value)}
            onBlur={onCommit}
            onKeyDown={(e) => {
              if (e.key === 'Enter') e.currentTarget.blur();
            }}
          />
          <button
            type="button"
            className="pos-qty-btn"
            title="Increase by 0.25"
            aria-label="Increase by 0.25"
            onClick={() => onStep(1)}
          >
            +
          </button>
        </div>
        {canDiscount && (
          <label className="pos-line-discount" title="Item Discount">
            <span>Disc ₦</span>
            <input
              type="number"
              min={0}
              className="pos-discount-input"
              aria-label="Item Discount"
              placeholder="0"
              value={discountText}
              onChange={(e) => {
                setDiscountText(e.target.value);
                onDiscount(e.target.value);
              }}
            />
          </label>
        )}
      </div>
    </div>
  );
}
