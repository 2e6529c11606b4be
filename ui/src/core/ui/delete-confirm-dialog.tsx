import { useState } from 'react';
import { Modal } from './modal';

export interface DeleteConfirmDialogProps {
  open: boolean;
  onClose: () => void;
  /** Deletes; a rejection keeps the dialog open (the caller has reported it). */
  onConfirm: () => Promise<unknown> | unknown;
  title?: string;
  message?: string;
}

const DEFAULT_DELETE_TITLE = 'Delete item';
const DEFAULT_DELETE_MESSAGE = 'This action cannot be undone. Are you sure you want to continue?';

export function DeleteConfirmDialog({
  open,
  onClose,
  onConfirm,
  title = DEFAULT_DELETE_TITLE,
  message = DEFAULT_DELETE_MESSAGE,
}: DeleteConfirmDialogProps) {
  const [busy, setBusy] = useState(false);

  const confirm = async () => {
    setBusy(true);
    let deleted = false;
    try {
      await onConfirm();
      deleted = true;
    } catch {
      // Stay open so the user can retry or cancel.
    } finally {
      setBusy(false);
    }
    if (deleted) onClose();
  };

  return (
    <Modal
      open={open}
      onClose={busy ? undefined : onClose}
      width={420}
      title={title}
      footer={
        <>
          <button type="button" className="btn btn-secondary" onClick={onClose} disabled={busy}>
            Cancel
          </button>
          <button type="button" className="btn btn-danger" onClick={confirm} disabled={busy}>
            {busy ? 'Deleting…' : 'Delete'}
          </button>
        </>
      }
    >
      <p className="modal-message">{message}</p>
    </Modal>
  );
}
