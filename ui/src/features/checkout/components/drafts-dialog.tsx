import { formatDateTime, formatNaira } from '@/core/format';
import { Modal } from '@/core/ui/modal';
import { linesAmount } from '../lib/cart';
import type { PosDraft } from '../lib/drafts';

const NO_DRAFTS_TEXT =
  'No saved drafts. Use "Save as Draft" from the cart to park a sale for later.';

export interface DraftsDialogProps {
  open: boolean;
  drafts: readonly PosDraft[];
  onClose: () => void;
  onDelete: (draft: PosDraft) => void;
  onContinue: (draft: PosDraft) => void;
  onSaveAndPrint: (draft: PosDraft) => void;
}

/** The parked carts, newest first. */
export function DraftsDialog({
  open,
  drafts,
  onClose,
  onDelete,
  onContinue,
  onSaveAndPrint,
}: DraftsDialogProps) {
  return (
    <Modal open={open} onClose={onClose} title="Saved Drafts" width={520}>
      {drafts.length === 0 ? (
        <p className="pos-drafts-empty">{NO_DRAFTS_TEXT}</p>
      ) : (
        <div className="pos-drafts-list">
          {drafts.map((draft) => (
            <div className="pos-draft-card" key={draft.id} data-draft={draft.id}>
              <div className="pos-draft-info">
                <div className="pos-draft-label">{draft.label}</div>
                <div className="pos-draft-time">{formatDateTime(draft.createdAt)}</div>
              </div>
              <div className="pos-draft-amount">
                {formatNaira(linesAmount(Array.isArray(draft.cart) ? draft.cart : []))}
              </div>
              <div className="pos-draft-actions">
                <button
                  type="button"
                  className="btn btn-sm btn-danger"
                  onClick={() => onDelete(draft)}
                >
                  Delete
                </button>
                <button
                  type="button"
                  className="btn btn-sm btn-secondary"
                  onClick={() => onContinue(draft)}
                >
                  Continue
                </button>
                <button
                  type="button"
                  className="btn btn-sm btn-primary"
                  onClick={() => onSaveAndPrint(draft)}
                >
                  Save &amp; Print
                </button>
              </div>
            </div>
          ))}
        </div>
      )}
    </Modal>
  );
}
