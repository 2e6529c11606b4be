import { Download, Printer } from 'lucide-react';
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type RefObject,
} from 'react';
import { createPortal } from 'react-dom';
import productLogo from '@/core/assets/logo.png';
import { formatNaira } from '@/core/format';
import type { Sale } from '@/core/records/sales/sale';
import { useAuthStore } from '@/core/session/auth-store';
import { afterPaint } from '@/core/ui/after-paint';
import { SCREEN_LOGO_FALLBACK, logoToDataUrl } from '../lib/logo-data-url';
import {
  PRINTABLE_RECEIPT_ID,
  RECEIPT_LOGO_CLASS,
  exportReceiptPdf,
  measurePrintedHeightMm,
  printReceipt,
  receiptPageRule,
} from '../lib/receipt-output';
import { deriveReceipt } from '../lib/receipt-values';
import '../receipt.css';

export interface ReceiptViewProps {
  sale: Sale | null | undefined;
  onClose: () => void;
  /** Replaces the web view's print dialog (tests). */
  print?: () => void;
}

// The logos converted so far, by source: a receipt opened again shows the
// converted logo at once instead of converting it on every sale.
const convertedLogos = new Map<string, string>();

/** Until the conversion finishes, and when it fails, the unconverted source is shown. */
function useLogoDataUrl(src: string): string {
  const [converted, setConverted] = useState<{ src: string; url: string } | null>(null);
  useEffect(() => {
    if (convertedLogos.has(src)) return;
    let live = true;
    void logoToDataUrl(src, SCREEN_LOGO_FALLBACK).then((url) => {
      if (url.startsWith('data:')) convertedLogos.set(src, url);
      if (live) setConverted({ src, url });
    });
    return () => {
      live = false;
    };
  }, [src]);
  if (converted?.src === src) return converted.url;
  return convertedLogos.get(src) ?? src;
}

/**
 * While the receipt is open the printed page is sized to it: 80 mm wide and
 * exactly as long as the receipt, whoever starts the printing. Measuring lays
 * a copy of the receipt out, so it waits until the receipt is on screen;
 * a print started before that (or from outside the receipt) measures first.
 * Returns the function that sizes the page now if that has not happened yet.
 */
function useReceiptPageSize(card: RefObject<HTMLDivElement | null>, deps: unknown[]): () => void {
  const sizeNow = useRef(() => {});
  useLayoutEffect(() => {
    let style: HTMLStyleElement | null = null;
    const size = () => {
      if (style || !card.current) return;
      style = document.createElement('style');
      style.dataset.receiptPage = '';
      style.textContent = receiptPageRule(measurePrintedHeightMm(card.current));
      document.head.appendChild(style);
    };
    sizeNow.current = size;
    const cancel = afterPaint(size);
    window.addEventListener('beforeprint', size);
    return () => {
      cancel();
      window.removeEventListener('beforeprint', size);
      style?.remove();
      sizeNow.current = () => {};
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the caller lists what changes the receipt's length
  }, deps);
  return useCallback(() => sizeNow.current(), []);
}

/**
 * One sale as a customer receipt, over the whole window, with printing on the
 * 80 mm roll and PDF export. The receipt draws with its own light colours in
 * either theme, so the printout and the PDF always look the same.
 */
export function ReceiptView({ sale, onClose, print }: ReceiptViewProps) {
  const user = useAuthStore((s) => s.user);
  const profile = useAuthStore((s) => s.businessProfile);
  const [exporting, setExporting] = useState(false);
  const values = useMemo(
    () => (sale ? deriveReceipt(sale, user, profile) : null),
    [sale, user, profile],
  );
  const logoSource = values?.businessLogo ?? productLogo;
  const logo = useLogoDataUrl(logoSource);
  const card = useRef<HTMLDivElement>(null);
  const sizePage = useReceiptPageSize(card, [values]);
  const printNow = () => {
    if (!sale) return;
    sizePage();
    printReceipt(sale, print);
  };

  // At the counter the receipt is driven from the keyboard: Enter prints
  // (unless a toolbar button has the focus, which then does its own work),
  // Escape closes. The card takes the focus so no key reaches the page below.
  const keys = useRef({ onClose, printNow: () => {} });
  keys.current = { onClose, printNow };
  const open = Boolean(sale && values);
  useEffect(() => {
    if (!open) return;
    // Moving the focus lays the page out, so the card takes it once it is on
    // screen (a frame later), as the checkout's fields keep it while a sale
    // is on its way; this listener handles Enter and Escape meanwhile.
    const cancelFocus = afterPaint(() => {
      if (!card.current?.contains(document.activeElement)) card.current?.focus();
    });
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        keys.current.onClose();
      } else if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement)) {
        e.preventDefault();
        keys.current.printNow();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      cancelFocus();
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);

  if (!sale || !values) return null;
  const contacts = [
    values.phone ? `Tel: ${values.phone}` : '',
    values.email ? `Email: ${values.email}` : '',
  ].filter(Boolean);

  // Rendered straight into <body>, outside the workspace, so printing can drop everything else.
  return createPortal(
    <div className="receipt-modal-overlay">
      <div
        ref={card}
        className="receipt-modal-content"
        role="dialog"
        aria-modal="true"
        aria-label="Receipt"
        tabIndex={-1}
      >
        <div className="receipt-toolbar no-print">
          <button type="button" className="receipt-btn receipt-btn-close" onClick={onClose}>
            Close
          </button>
          <div className="receipt-toolbar-right">
            <button
              type="button"
              className="receipt-btn receipt-btn-pdf"
              disabled={exporting}
              onClick={() => void exportReceiptPdf(sale, logoSource, setExporting)}
            >
              <Download size={14} aria-hidden />
              {exporting ? 'Exporting...' : 'Export PDF'}
            </button>
            <button type="button" className="receipt-btn receipt-btn-print" onClick={printNow}>
              <Printer size={14} aria-hidden />
              Print Receipt
            </button>
          </div>
        </div>

        {values.tendered && (
          <div className="receipt-change-banner no-print" data-testid="receipt-change-banner">
            <span>Change due</span>
            <span>{formatNaira(values.tendered.change)}</span>
          </div>
        )}

        {values.pending && (
          <div className="receipt-pending no-print">
            ⚠ PENDING SYNC — will upload once back online
          </div>
        )}

        <div id={PRINTABLE_RECEIPT_ID} className="receipt-paper">
          <div className="receipt-section receipt-header">
            <img className={RECEIPT_LOGO_CLASS} src={logo} alt="Logo" />
            {!values.businessLogo && (
              <div className="receipt-logo-hint no-print">
                Upload your logo in Settings to use your custom receipt branding.
              </div>
            )}
            <div className="receipt-business">{values.businessName}</div>
            {values.branchName && <div className="receipt-branch">{values.branchName}</div>}
            {values.address && <div className="receipt-address">{values.address}</div>}
            {contacts.length > 0 && <div className="receipt-contacts">{contacts.join(' | ')}</div>}
            <div className="receipt-cashier">Served By: {values.cashier}</div>
          </div>

          <div className="receipt-section receipt-meta">
            <div>
              <div className="receipt-caption">Receipt No.</div>
              <div className="receipt-number">{values.receiptNo}</div>
            </div>
            <div className="receipt-right">
              <div className="receipt-caption">Date</div>
              <div className="receipt-date">{values.date}</div>
            </div>
          </div>

          {values.customerName && (
            <div className="receipt-section receipt-meta">
              <div>
                <div className="receipt-caption">Customer</div>
                <div className="receipt-customer">{values.customerName}</div>
              </div>
              {values.customerPhone && (
                <div className="receipt-right receipt-customer-phone">{values.customerPhone}</div>
              )}
            </div>
          )}

          <div className="receipt-section">
            <div className="receipt-lines-head">
              <span className="receipt-col-item">Item</span>
              <span className="receipt-col-qty">Qty</span>
              <span className="receipt-col-unit">Unit</span>
              <span className="receipt-col-total">Total</span>
            </div>
            {values.lines.map((line, i) => (
              <div className="receipt-line" key={i}>
                <span className="receipt-col-item">
                  <span className="receipt-line-name">{line.name}</span>
                  <span className="receipt-line-sub">
                    {line.packageType}
                    {line.category ? ` | ${line.category}` : ''}
                  </span>
                </span>
                <span className="receipt-col-qty">{line.quantity}</span>
                <span className="receipt-col-unit">{formatNaira(line.unitPrice)}</span>
                <span className="receipt-col-total receipt-line-total">
                  {formatNaira(line.lineTotal)}
                </span>
              </div>
            ))}
          </div>

          <div className="receipt-section receipt-totals">
            {values.discount > 0 && (
              <div className="receipt-discount">
                <span>Total Discount</span>
                <span>{formatNaira(-values.discount)}</span>
              </div>
            )}
            <div className="receipt-total-bar">
              <span>TOTAL</span>
              <span>{formatNaira(values.total)}</span>
            </div>
            <div className="receipt-paid-via">
              <span>Paid via {values.method}</span>
              {values.split && (
                <span className="receipt-split">
                  <span>Cash: {formatNaira(values.split.cash)}</span>
                  <span>Bank: {formatNaira(values.split.bank)}</span>
                </span>
              )}
            </div>
            {values.tendered && (
              <div className="receipt-tendered">
                <div className="receipt-balance-row">
                  <span>Cash received</span>
                  <span>{formatNaira(values.tendered.received)}</span>
                </div>
                <div className="receipt-change">
                  <span>CHANGE DUE</span>
                  <span data-testid="receipt-change-due">
                    {formatNaira(values.tendered.change)}
                  </span>
                </div>
              </div>
            )}
            {values.method === 'partial' && (
              <div className="receipt-balance-box receipt-partial">
                <div className="receipt-balance-title">Partial Paid</div>
                <div className="receipt-balance-row">
                  <span>Paid</span>
                  <span>{formatNaira(values.amountPaid)}</span>
                </div>
                <div className="receipt-balance-row">
                  <span>Balance</span>
                  <span className="receipt-owed">{formatNaira(values.balanceAmount)}</span>
                </div>
              </div>
            )}
            {values.method === 'debt' && (
              <div className="receipt-balance-box receipt-debt">
                <div className="receipt-balance-title">Recorded as Debt</div>
                <div className="receipt-balance-row">
                  <span>Paid so far</span>
                  <span>{formatNaira(values.amountPaid)}</span>
                </div>
                <div className="receipt-balance-row">
                  <span>Balance</span>
                  <span className="receipt-owed">{formatNaira(values.balanceAmount)}</span>
                </div>
              </div>
            )}
          </div>

          <div className="receipt-closing">
            <div className="receipt-thanks">Thank you for your patronage!</div>
            <div className="receipt-come-back">Please come back again.</div>
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}
