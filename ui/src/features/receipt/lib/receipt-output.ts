// Printing and PDF export of the receipt element. The PDF libraries are
// heavy and needed only here, so they are loaded on the first export.

import type { Sale } from '@/core/records/sales/sale';
import { PDF_LOGO_FALLBACK, logoToDataUrl } from './logo-data-url';
import { pdfFileName, printTitle } from './receipt-values';

export const PRINTABLE_RECEIPT_ID = 'printable-receipt';
export const RECEIPT_LOGO_CLASS = 'receipt-logo';
/** Lays a copy of the receipt card out as it prints, off screen, to measure it. */
const RECEIPT_MEASURE_CLASS = 'receipt-measure';

const MM_PER_CSS_PX = 25.4 / 96;

/**
 * The page rule of a receipt: 80 mm wide and as long as the receipt, so the
 * roll is cut right after it. `heightMm` is rounded up, plus 2 mm so that a
 * rounding difference never pushes the last line onto a second page.
 */
export function receiptPageRule(heightMm: number): string {
  return `@page { size: 80mm ${Math.ceil(heightMm) + 2}mm; margin: 0; }`;
}

/** How long the receipt card prints, in millimetres, from a copy laid out at 80 mm. */
export function measurePrintedHeightMm(card: HTMLElement): number {
  const copy = card.cloneNode(true) as HTMLElement;
  copy.classList.add(RECEIPT_MEASURE_CLASS);
  copy.removeAttribute('role');
  copy.querySelector(`#${PRINTABLE_RECEIPT_ID}`)?.removeAttribute('id');
  document.body.appendChild(copy);
  try {
    return copy.getBoundingClientRect().height * MM_PER_CSS_PX;
  } finally {
    copy.remove();
  }
}

/**
 * Opens the print dialog with the document titled after the sale, since the
 * dialog offers the title as the file name, then puts the title back.
 */
export function printReceipt(sale: Sale, print: () => void = () => window.print()): void {
  const previous = document.title;
  document.title = printTitle(sale);
  try {
    print();
  } finally {
    document.title = previous;
  }
}

/** A4 page: the image 10 mm in, 190 mm wide, at most 277 mm high (a long receipt is squeezed). */
export function pdfImageBox(canvasWidth: number, canvasHeight: number) {
  const width = 190;
  const height = Math.min(277, (canvasHeight * width) / canvasWidth);
  return { x: 10, y: 10, width, height };
}

/**
 * Saves the receipt element as a one-page A4 PDF. `setBusy` is told when the
 * export starts and ends. Failures are logged only: the receipt stays open
 * and can be printed instead.
 */
export async function exportReceiptPdf(
  sale: Sale,
  logoSrc: string,
  setBusy: (busy: boolean) => void = () => undefined,
): Promise<void> {
  const element = document.getElementById(PRINTABLE_RECEIPT_ID);
  if (!element) return;
  setBusy(true);
  try {
    const logo = await logoToDataUrl(logoSrc, PDF_LOGO_FALLBACK);
    const [{ default: html2canvas }, { jsPDF }] = await Promise.all([
      import('html2canvas'),
      import('jspdf'),
    ]);
    const canvas = await html2canvas(element, {
      scale: 3,
      useCORS: true,
      logging: false,
      backgroundColor: '#ffffff',
      onclone: (doc) => {
        const copy = doc.getElementById(PRINTABLE_RECEIPT_ID);
        if (!copy) return;
        copy.style.width = '750px';
        copy.style.padding = '32px';
        copy.style.fontSize = '14px';
        copy.style.boxSizing = 'border-box';
        const img = copy.querySelector<HTMLImageElement>(`img.${RECEIPT_LOGO_CLASS}`);
        if (img) {
          img.src = logo;
          img.style.height = '64px';
          img.style.display = 'block';
          img.style.margin = '0 auto 12px';
        }
      },
    });
    const image = canvas.toDataURL('image/png');
    const pdf = new jsPDF({ orientation: 'portrait', unit: 'mm', format: 'a4' });
    const box = pdfImageBox(canvas.width, canvas.height);
    // Compressed: a raw 2250-pixel-wide receipt image would make a PDF of several megabytes.
    pdf.addImage(image, 'PNG', box.x, box.y, box.width, box.height, undefined, 'FAST');
    pdf.save(pdfFileName(sale));
  } catch (err) {
    console.error('Failed to export PDF:', err);
  } finally {
    setBusy(false);
  }
}
