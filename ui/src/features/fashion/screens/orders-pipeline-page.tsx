import { Scissors } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useAccess } from '@/access/use-access';
import { serverMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { formatNaira } from '@/core/format';
import { loadCachedList } from '@/offline/cache/cached-list';
import {
  mutationQueue,
  useFeatureSyncedAt,
  useQueuedMutations,
} from '@/offline/queues/mutation-queue';
import { fashionPaths, getOrders, updateOrderStatus } from '../api/fashion-service';
import { NewOrderDialog } from '../components/new-order-dialog';
import { ChipRow } from '../components/chip-row';
import { FashionOfflineBanner } from '../components/offline-banner';
import { FASHION_CACHE_KEYS } from '../lib/cache-keys';
import { ORDER_STATUSES, type OrderStatus, type TailoringOrder } from '../lib/fashion-types';
import { FASHION_WRITES } from '../lib/fashion-writes';
import {
  ORDER_STATUS_LABELS,
  orderCustomerName,
  overlayQueuedOrders,
  PIPELINE_CHIPS,
  UPDATE_ORDER_STATUS,
  withOrderStatus,
  type BoardOrder,
} from '../lib/pipeline';
import '../fashion.css';

export const ORDERS_OFFLINE_TEXT =
  'Offline — showing cached tailoring orders. Status changes will sync automatically when back online.';

/** The text of a refusal: the service's message, else the error's own. */
function refusalText(err: unknown): string {
  return serverMessage(err) ?? (err instanceof Error ? err.message : String(err));
}

export default function OrdersPipelinePage() {
  const [chip, setChip] = useState<'' | OrderStatus>('');
  const [orders, setOrders] = useState<BoardOrder[]>([]);
  const [loading, setLoading] = useState(true);
  const [offline, setOffline] = useState(false);
  const [reloadToken, setReloadToken] = useState(0);
  const [changing, setChanging] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const takesOrders = useAccess().hasPermission('manage_fashion_orders');
  const syncedAt = useFeatureSyncedAt(FASHION_WRITES);
  const queued = useQueuedMutations(FASHION_WRITES);

  const sequence = useRef(0);
  useEffect(() => {
    const run = ++sequence.current;
    setLoading(true);
    void loadCachedList<TailoringOrder>(FASHION_CACHE_KEYS.orders, () =>
      getOrders(chip ? { status: chip } : {}),
    ).then((result) => {
      if (run !== sequence.current) return;
      if (result.source !== 'none') {
        setOrders(result.data);
        setOffline(result.source === 'cache');
      }
      setLoading(false);
    });
  }, [chip, reloadToken, syncedAt]);

  const shown = useMemo(() => overlayQueuedOrders(orders, queued, chip), [orders, queued, chip]);

  const changeStatus = async (order: BoardOrder, status: OrderStatus) => {
    const id = recordId(order);
    if (!id || status === order.status) return;
    setChanging(id);
    try {
      await mutationQueue.run(
        {
          feature: FASHION_WRITES,
          operation: UPDATE_ORDER_STATUS,
          method: 'PATCH',
          path: fashionPaths.orderStatus(id),
          payload: { status },
          entityId: id,
          displaySnapshot: { orderId: id, status },
        },
        (key) => updateOrderStatus(id, status, key),
      );
      setOrders((list) => withOrderStatus(list, id, status));
    } catch (err) {
      console.error('[fashion] status change failed:', err);
      window.alert(`Failed to update status: ${refusalText(err)}`);
    } finally {
      setChanging(null);
    }
  };

  return (
    <div className="page tailor-page">
      <div className="page-header">
        <h2 className="page-title">Tailoring Orders Pipeline</h2>
        {takesOrders && (
          <button type="button" className="btn btn-primary" onClick={() => setCreating(true)}>
            New Order
          </button>
        )}
      </div>

      <ChipRow label="Order status" chips={PIPELINE_CHIPS} chosen={chip} onChoose={setChip} />

      {offline && <FashionOfflineBanner text={ORDERS_OFFLINE_TEXT} />}

      {loading ? (
        <div className="tailor-placeholder">Loading orders...</div>
      ) : shown.length === 0 ? (
        <div className="tailor-placeholder">No tailoring orders found</div>
      ) : (
        <div className="tailor-orders">
          {shown.map((order, i) => {
            const id = recordId(order);
            return (
              <div key={id ?? `order-${i}`} className="tailor-order-card" data-order={id}>
                <div className="tailor-order-icon" aria-hidden="true">
                  <Scissors size={18} />
                </div>
                <div className="tailor-order-main">
                  <div className="tailor-order-number">
                    <span>{`Order #${order.orderNumber}`}</span>
                    {order._pendingSync && (
                      <span className="badge badge-warning">Pending Sync</span>
                    )}
                  </div>
                  <div className="tailor-order-client">Customer: {orderCustomerName(order)}</div>
                </div>
                <div className="tailor-order-side">
                  <select
                    className="select-field"
                    aria-label={`Status of order ${order.orderNumber}`}
                    value={order.status}
                    disabled={!id || order._pendingSync === true || changing === id}
                    onChange={(e) => void changeStatus(order, e.target.value as OrderStatus)}
                  >
                    {ORDER_STATUSES.map((s) => (
                      <option key={s} value={s}>
                        {ORDER_STATUS_LABELS[s]}
                      </option>
                    ))}
                  </select>
                  <div className="tailor-order-amount">{formatNaira(order.totalAmount)}</div>
                </div>
              </div>
            );
          })}
        </div>
      )}

      {creating && (
        <NewOrderDialog
          onClose={() => setCreating(false)}
          onSaved={(pending) => {
            setCreating(false);
            if (!pending) setReloadToken((n) => n + 1);
          }}
        />
      )}
    </div>
  );
}
