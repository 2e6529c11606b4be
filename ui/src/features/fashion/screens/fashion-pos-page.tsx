import { useState } from 'react';
import { useAccess } from '@/access/use-access';
import { recordId } from '@/core/api/envelope';
import { serverMessage } from '@/core/api/api-errors';
import { formatNaira, formatNumber } from '@/core/format';
import { readAmount } from '@/core/money/money';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { createSale, fashionPaths } from '../api/fashion-service';
import { FashionCartLineRow } from '../components/fashion-cart-line';
import { ChipRow } from '../components/chip-row';
import { FashionOfflineBanner } from '../components/offline-banner';
import { FASHION_CACHE_KEYS } from '../lib/cache-keys';
import { CHECKOUT_ALL_CHIP, categoryChips } from '../lib/category-chips';
import {
  balanceDue,
  cartTotal,
  isPickable,
  pickItem,
  stepLine,
  type FashionCartLine,
} from '../lib/fashion-cart';
import {
  buildFashionSale,
  FASHION_PAYMENT_METHODS,
  offlineSaleSnapshot,
} from '../lib/fashion-sale';
import type { FashionPaymentMethod } from '../lib/fashion-types';
import { FASHION_WRITES } from '../lib/fashion-writes';
import { useFashionStock } from '../lib/use-fashion-stock';
import '../fashion.css';

export const CHECKOUT_OFFLINE_TEXT =
  'Offline — showing cached fashion inventory. Checkout sales will automatically sync when back online.';

const CHIPS = categoryChips(CHECKOUT_ALL_CHIP);

/** The service's message, else the error's own text. */
function failureText(err: unknown): string {
  return serverMessage(err) ?? (err instanceof Error ? err.message : String(err));
}

export default function FashionPosPage() {
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('');
  const stock = useFashionStock(FASHION_CACHE_KEYS.checkoutStock, {
    search,
    category,
    status: 'active',
  });
  const canDiscount = useAccess().hasPermission('apply_single_item_discount');

  const [lines, setLines] = useState<FashionCartLine[]>([]);
  const [payment, setPayment] = useState<FashionPaymentMethod>('cash');
  const [received, setReceived] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const total = cartTotal(lines);

  const changeLine = (id: string, change: (line: FashionCartLine) => FashionCartLine) =>
    setLines((all) => all.map((l) => (l.inventoryId === id ? change(l) : l)));

  const pay = async () => {
    if (submitting || lines.length === 0) return;
    setSubmitting(true);
    const sale = buildFashionSale(lines, payment, received);
    try {
      await mutationQueue.run(
        {
          feature: FASHION_WRITES,
          operation: 'create_sale',
          method: 'POST',
          path: fashionPaths.sales,
          payload: sale,
          displaySnapshot: { ...offlineSaleSnapshot(sale, Date.now()) },
        },
        (key) => createSale(sale, key),
      );
      // Sent or kept for later, the sale is done: the next customer starts afresh.
      setLines([]);
      setReceived('');
      stock.reload();
    } catch (err) {
      console.error('[fashion] checkout failed:', err);
      window.alert(`Checkout failed: ${failureText(err)}`);
    } finally {
      setSubmitting(false);
    }
  };

  return (
    <div className="page fpos-page">
      <div className="fpos-products-col">
        <input
          className="input-field fpos-search"
          type="search"
          aria-label="Search fashion stock"
          placeholder="Search fabrics, ready-wear, accessories..."
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        <ChipRow label="Category" chips={CHIPS} chosen={category} onChoose={setCategory} />
        {stock.offline && <FashionOfflineBanner text={CHECKOUT_OFFLINE_TEXT} />}
        <div className="fpos-grid">
          {stock.loading ? (
            <div className="fpos-note">Loading items...</div>
          ) : stock.items.length === 0 ? (
            <div className="fpos-note">No items available</div>
          ) : (
            stock.items.map((item, i) => {
              const pickable = isPickable(item);
              const buying = readAmount(item.buyingPrice);
              return (
                <button
                  key={recordId(item) ?? `item-${i}`}
                  type="button"
                  className={pickable ? 'fpos-card' : 'fpos-card fpos-card-out'}
                  disabled={!pickable}
                  onClick={() => setLines((all) => pickItem(all, item))}
                >
                  <span className="fpos-card-info">
                    <span className="fpos-card-name">{item.name}</span>
                    <span className="fpos-card-price">{formatNaira(item.sellingPrice)}</span>
                    {buying > 0 && (
                      <span className="fpos-card-cost">Cost: {formatNaira(buying)}</span>
                    )}
                  </span>
                  <span className={pickable ? 'fpos-card-qty' : 'fpos-card-qty fpos-card-qty-out'}>
                    {formatNumber(item.quantity)} {item.unit}
                  </span>
                </button>
              );
            })
          )}
        </div>
      </div>

      <div className="fpos-cart">
        <div className="fpos-cart-title">Fashion POS Terminal</div>
        <div className="fpos-cart-lines">
          {lines.length === 0 ? (
            <div className="fpos-note">Cart is empty</div>
          ) : (
            lines.map((line) => (
              <FashionCartLineRow
                key={line.inventoryId}
                line={line}
                canDiscount={canDiscount}
                onChange={(next) => changeLine(line.inventoryId, () => next)}
                onStep={(direction) => changeLine(line.inventoryId, (l) => stepLine(l, direction))}
                onRemove={() =>
                  setLines((all) => all.filter((l) => l.inventoryId !== line.inventoryId))
                }
              />
            ))
          )}
        </div>
        <div className="fpos-cart-footer">
          <div className="fpos-total">
            <span>Total:</span>
            <span>{formatNaira(total)}</span>
          </div>
          <select
            className="select-field"
            aria-label="Payment method"
            value={payment}
            onChange={(e) => setPayment(e.target.value as FashionPaymentMethod)}
          >
            {FASHION_PAYMENT_METHODS.map((m) => (
              <option key={m.value} value={m.value}>
                {m.label}
              </option>
            ))}
          </select>
          {payment === 'partial' && (
            <div className="fpos-partial">
              <input
                className="input-field"
                type="number"
                min="0"
                step="0.01"
                placeholder="Amount received now ₦"
                aria-label="Amount received now ₦"
                value={received}
                onChange={(e) => setReceived(e.target.value)}
              />
              <div className="fpos-balance">
                Balance due: {formatNaira(balanceDue(total, received))}
              </div>
            </div>
          )}
          <button
            type="button"
            className="fpos-pay"
            disabled={submitting || lines.length === 0}
            onClick={() => void pay()}
          >
            {submitting ? 'Processing...' : `Pay ${formatNaira(total)}`}
          </button>
        </div>
      </div>
    </div>
  );
}
