import { useState } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { itemId, type InventoryItem } from '@/core/records/inventory/inventory-item';
import { adjustStockWithLog } from '@/core/records/inventory/inventory-service';
import { Modal } from '@/core/ui/modal';
import { REMOVAL_ADJUSTMENT } from '../lib/expiry-rules';

const REMOVE_FAILED_TEXT = 'Failed to update stock.';

export interface RemovalDialogProps {
  /** The row being written off; null keeps the dialog closed. */
  item: InventoryItem | null;
  onClose: () => void;
  /** After the service took the write-off. */
  onRemoved: () => void;
}

/**
 * Confirms writing an item's stock off to 0. The write goes straight to the
 * service (never through the offline queue): a refusal keeps the dialog open
 * with the service's reason. A press on the backdrop does not close it.
 */
export function RemovalDialog({ item, onClose, onRemoved }: RemovalDialogProps) {
  const [busy, setBusy] = useState(false);
  if (!item) return null;

  const confirm = async () => {
    const id = itemId(item);
    if (!id || busy) return;
    setBusy(true);
    try {
      await adjustStockWithLog(id, REMOVAL_ADJUSTMENT, { suppressToast: true });
    } catch (err) {
      console.error('[expiry] removal failed:', err);
      toast.error(errorMessage(err, REMOVE_FAILED_TEXT));
      setBusy(false);
      return;
    }
    setBusy(false);
    toast.success('Item marked as removed from stock.');
    onRemoved();
  };

  return (
    <Modal
      open
      width={380}
      title="Mark as Removed"
      footer={
        <>
          <button type="button" className="btn btn-secondary" onClick={onClose}>
            Cancel
          </button>
          <button
            type="button"
            className="btn btn-danger"
            disabled={busy}
            onClick={() => void confirm()}
          >
            {busy ? 'Removing…' : 'Confirm Removal'}
          </button>
        </>
      }
    >
      <p className="exp-confirm-text">
        This will reset stock for <strong>{item.name}</strong> to 0 (expired/write-off). This cannot
        be undone.
      </p>
    </Modal>
  );
}
