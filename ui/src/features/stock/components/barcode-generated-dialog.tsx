import { useState } from 'react';
import { downloadLabel } from '@/core/records/inventory/label-download';
import { Modal } from '@/core/ui/modal';

export interface GeneratedBarcode {
  id: string;
  name: string;
  barcode: string;
}

export function BarcodeGeneratedDialog({
  generated,
  onClose,
}: {
  generated: GeneratedBarcode | null;
  onClose: () => void;
}) {
  const [preparing, setPreparing] = useState(false);
  if (!generated) return null;

  const printLabel = async () => {
    setPreparing(true);
    try {
      await downloadLabel(generated.id, generated.name, 1);
    } finally {
      setPreparing(false);
    }
  };

  return (
    <Modal
      open
      onClose={onClose}
      width={360}
      title="Barcode Generated"
      footer={
        <>
          <button type="button" className="btn btn-secondary" onClick={onClose}>
            Done
          </button>
          <button
            type="button"
            className="btn btn-primary"
            onClick={printLabel}
            disabled={preparing}
          >
            {preparing ? 'Preparing…' : 'Print Label'}
          </button>
        </>
      }
    >
      <p className="modal-message">
        A Mercavolt barcode was generated for <strong>{generated.name}</strong>:
      </p>
      <div className="inv-barcode-code" data-testid="generated-barcode">
        {generated.barcode}
      </div>
    </Modal>
  );
}
