import { useState, type FormEvent } from 'react';
import { itemId, type InventoryItem } from '@/core/records/inventory/inventory-item';
import { downloadLabel } from '@/core/records/inventory/label-download';
import { Modal } from '@/core/ui/modal';

export interface PrintLabelDialogProps {
  item: InventoryItem;
  onClose: () => void;
}

/**
 * Saves the item's label PDF with the typed number of copies. The service
 * checks the number; a refusal reads as any other failed download.
 */
export function PrintLabelDialog({ item, onClose }: PrintLabelDialogProps) {
  const [copies, setCopies] = useState('1');
  const [preparing, setPreparing] = useState(false);
  const name = item.name ?? '';

  const download = async (e: FormEvent) => {
    e.preventDefault();
    if (preparing) return;
    setPreparing(true);
    const saved = await downloadLabel(itemId(item) ?? '', name, Number(copies));
    setPreparing(false);
    if (saved) onClose();
  };

  return (
    <Modal open onClose={onClose} width={340} title={`Print Label — ${name}`}>
      <form className="bc-form" noValidate onSubmit={(e) => void download(e)}>
        <div className="bc-code">{item.barcode}</div>
        <label className="form-field">
          <span className="form-label">Copies</span>
          <input
            className="input-field"
            type="number"
            name="copies"
            min={1}
            max={100}
            value={copies}
            onChange={(e) => setCopies(e.target.value)}
          />
        </label>
        <div className="bc-actions">
          <button type="button" className="btn" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={preparing}>
            {preparing ? 'Preparing…' : 'Download PDF'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
