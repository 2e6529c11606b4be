import { useState } from 'react';
import { useAccess } from '@/access/use-access';
import { recordId } from '@/core/api/envelope';
import { formatNaira, formatNumber } from '@/core/format';
import { StockItemDialog } from '../components/stock-item-dialog';
import { ChipRow } from '../components/chip-row';
import { FashionOfflineBanner } from '../components/offline-banner';
import { FASHION_CACHE_KEYS } from '../lib/cache-keys';
import { categoryChips, categoryLabel, STOCK_LIST_ALL_CHIP } from '../lib/category-chips';
import type { FashionItem } from '../lib/fashion-types';
import { isLowStock } from '../lib/stock-item-form';
import { useFashionStock } from '../lib/use-fashion-stock';
import '../fashion.css';

export const STOCK_OFFLINE_TEXT = 'Offline — showing cached fashion stock.';

const CHIPS = categoryChips(STOCK_LIST_ALL_CHIP);

/** The dialog: closed, adding, or editing (`key` remounts a fresh form). */
type DialogTarget = { item: FashionItem | null; key: number } | null;

export default function FashionStockPage() {
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('');
  const stock = useFashionStock(FASHION_CACHE_KEYS.stockList, { search, category });
  const canManage = useAccess().hasPermission('manage_inventory');
  const [dialog, setDialog] = useState<DialogTarget>(null);
  const columns = canManage ? 6 : 5;

  return (
    <div className="page fstock-page">
      <div className="page-header">
        <h2 className="page-title">Fashion Stock &amp; Materials</h2>
        {canManage && (
          <button
            type="button"
            className="btn btn-primary"
            onClick={() => setDialog({ item: null, key: Date.now() })}
          >
            Add Item
          </button>
        )}
      </div>
      <input
        className="input-field fstock-search"
        type="search"
        aria-label="Search fashion stock"
        placeholder="Search items by name, barcode, SKU..."
        value={search}
        onChange={(e) => setSearch(e.target.value)}
      />
      <ChipRow label="Category" chips={CHIPS} chosen={category} onChoose={setCategory} />
      {stock.offline && <FashionOfflineBanner text={STOCK_OFFLINE_TEXT} />}
      <div className="table-wrap">
        <table className="data-table">
          <thead>
            <tr>
              <th>Name</th>
              <th>Category</th>
              <th>Quantity</th>
              <th>Buying Price</th>
              <th>Selling Price</th>
              {canManage && <th className="num">Actions</th>}
            </tr>
          </thead>
          <tbody>
            {stock.loading ? (
              <tr>
                <td colSpan={columns} className="fstock-note">
                  Loading stock...
                </td>
              </tr>
            ) : stock.items.length === 0 ? (
              <tr>
                <td colSpan={columns} className="fstock-note">
                  No fashion inventory items found
                </td>
              </tr>
            ) : (
              stock.items.map((item, i) => (
                <tr key={recordId(item) ?? `item-${i}`}>
                  <td className="fstock-name">{item.name}</td>
                  <td>{categoryLabel(item.category)}</td>
                  <td className={isLowStock(item.quantity) ? 'fstock-low' : undefined}>
                    {formatNumber(item.quantity)} {item.unit}
                  </td>
                  <td>{formatNaira(item.buyingPrice)}</td>
                  <td className="fstock-selling">{formatNaira(item.sellingPrice)}</td>
                  {canManage && (
                    <td className="num">
                      <button
                        type="button"
                        className="btn btn-sm btn-secondary"
                        onClick={() => setDialog({ item, key: Date.now() })}
                      >
                        Edit
                      </button>
                    </td>
                  )}
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>

      {dialog && (
        <StockItemDialog
          key={dialog.key}
          item={dialog.item}
          onClose={() => setDialog(null)}
          onSaved={() => {
            setDialog(null);
            stock.reload();
          }}
        />
      )}
    </div>
  );
}
