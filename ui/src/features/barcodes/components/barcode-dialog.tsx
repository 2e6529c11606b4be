import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { itemId, type InventoryItem } from '@/core/records/inventory/inventory-item';
import { generateBarcode } from '@/core/records/inventory/inventory-service';
import { FormActions } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { setBarcode } from '../api/barcode-service';
import {
  REMOVE_BARCODE,
  barcodeDialogStart,
  isLockedBarcode,
  manufacturerChange,
  type BarcodeMode,
} from '../lib/barcode-rules';

const SAVE_FAILED_TEXT = 'Failed to save barcode.';
const REMOVE_FAILED_TEXT = 'Failed to remove barcode.';
export const LOCKED_TEXT =
  'This item has a locked Mercavolt-generated barcode. It cannot be edited, only removed.';
const GENERATE_NOTE = 'A unique Mercavolt barcode will be generated immediately when you save.';

const MODES: ReadonlyArray<[BarcodeMode, string]> = [
  ['manufacturer', 'Use Existing Barcode'],
  ['generate', 'Generate Mercavolt Barcode'],
];

export interface BarcodeDialogProps {
  item: InventoryItem;
  onClose: () => void;
  /** After a successful write: the page closes the dialog and reloads. */
  onChanged: () => void;
}

/**
 * Types in, generates or removes an item's barcode. A generated code is locked:
 * the dialog then only offers its removal. On a refusal it stays open.
 */
export function BarcodeDialog({ item, onClose, onChanged }: BarcodeDialogProps) {
  const [start] = useState(() => barcodeDialogStart(item));
  const [mode, setMode] = useState<BarcodeMode>(start.mode);
  const [text, setText] = useState(start.text);
  const [busy, setBusy] = useState(false);
  const id = itemId(item) ?? '';
  const title = `Barcode — ${item.name ?? ''}`;

  const remove = async () => {
    setBusy(true);
    try {
      await setBarcode(id, REMOVE_BARCODE);
    } catch (err) {
      console.error('[barcodes] remove failed:', err);
      toast.error(errorMessage(err, REMOVE_FAILED_TEXT));
      setBusy(false);
      return;
    }
    toast.success('Barcode removed.');
    onChanged();
  };

  const save = async (e: FormEvent) => {
    e.preventDefault();
    if (busy) return;
    setBusy(true);
    try {
      if (mode === 'generate') {
        await generateBarcode(id, { suppressToast: true });
        toast.success('Barcode generated.');
      } else {
        await setBarcode(id, manufacturerChange(text));
        toast.success('Barcode saved.');
      }
    } catch (err) {
      console.error('[barcodes] save failed:', err);
      toast.error(errorMessage(err, SAVE_FAILED_TEXT));
      setBusy(false);
      return;
    }
    onChanged();
  };

  if (isLockedBarcode(item)) {
    return (
      <Modal open onClose={onClose} width={400} title={title}>
        <p className="modal-message">{LOCKED_TEXT}</p>
        <div className="bc-code-large" data-testid="locked-barcode">
          {item.barcode}
        </div>
        <div className="bc-actions">
          <button type="button" className="btn" onClick={onClose}>
            Close
          </button>
          <button
            type="button"
            className="btn btn-danger"
            disabled={busy}
            onClick={() => void remove()}
          >
            {busy ? 'Removing…' : 'Remove Barcode'}
          </button>
        </div>
      </Modal>
    );
  }

  return (
    <Modal open onClose={onClose} width={400} title={title}>
      <form className="bc-form" onSubmit={(e) => void save(e)}>
        <div className="bc-modes" role="group" aria-label="Barcode">
          {MODES.map(([value, label]) => (
            <button
              key={value}
              type="button"
              className={mode === value ? 'bc-mode-btn is-active' : 'bc-mode-btn'}
              aria-pressed={mode === value}
              onClick={() => setMode(value)}
            >
              {label}
            </button>
          ))}
        </div>
        {mode === 'manufacturer' ? (
          // A scanner ends the code with Enter, which submits the form: the code is saved at once.
          <input
            className="input-field bc-code-input"
            name="barcode"
            placeholder="Scan or type barcode"
            aria-label="Scan or type barcode"
            autoFocus
            value={text}
            onChange={(e) => setText(e.target.value)}
          />
        ) : (
          <div className="bc-note-warning">{GENERATE_NOTE}</div>
        )}
        <FormActions
          onCancel={onClose}
          submitLabel="Save Barcode"
          saving={busy}
          className="bc-actions"
        />
      </form>
    </Modal>
  );
}
