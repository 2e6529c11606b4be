// Saving an item's barcode label: the service draws the PDF, and the web view's
// download hands it to the host, which files it under Downloads. Every screen
// that prints labels (the Inventory page, Barcode Management) saves it this way.

import { toast } from '@/core/notify/toast-store';
import { getBarcodeLabelPdf } from './inventory-service';

const LABEL_FAILED_TEXT = 'Failed to generate barcode label.';

/**
 * The suggested name of a label download. The host reduces it to a safe file
 * name (no folders, no control characters) before saving.
 */
export function labelFileName(name: string | undefined, id: string): string {
  return `barcode-${name ? name : id}.pdf`;
}

/** Hands a file to the web view's download, which the host files under Downloads. */
function offerDownload(bytes: ArrayBuffer, fileName: string, type: string): void {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

/** Fetches the label PDF and saves it as `barcode-<item name>.pdf`; reports failures. */
export async function downloadLabel(id: string, name: string, copies = 1): Promise<boolean> {
  try {
    const pdf = await getBarcodeLabelPdf(id, copies, { suppressToast: true });
    offerDownload(pdf, labelFileName(name, id), 'application/pdf');
    return true;
  } catch (err) {
    console.error('[inventory] label download failed:', err);
    toast.error(LABEL_FAILED_TEXT);
    return false;
  }
}
