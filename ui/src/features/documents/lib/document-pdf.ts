// The PDF a client receives: what it says is worked out here as plain data
// (documentPdfContent, tested without a PDF library), and drawn by
// drawDocumentPdf with jsPDF, which is loaded only when the user exports.

import { formatNumber } from '@/core/format';
import { readAmount } from '@/core/money/money';
import { KINDS, type DocumentKind, type IssuedDocument } from './document-kinds';

export interface PdfBusiness {
  name: string;
  /** Address, then phone and e-mail, each only when present. */
  lines: string[];
  logo: string | null;
}

export interface DocumentPdfContent {
  fileName: string;
  title: string;
  number: string;
  business: PdfBusiness;
  /** Label and value pairs under the title: client, dates, status. */
  details: [string, string][];
  lines: { description: string; amount: string }[];
  total: string;
  /** One text per payment method; none when the business has none. */
  payment: string[];
}

const text = (v: unknown) =>
  typeof v === 'string' ? v.trim() : typeof v === 'number' ? String(v) : '';

/**
 * Money in the PDF. The PDF's built-in fonts have no naira sign, so the
 * currency is written as its code.
 */
export const pdfMoney = (v: unknown) => `NGN ${formatNumber(readAmount(v))}`;

/** "Invoice_INV-42.pdf", "Estimate_EST-7.pdf". */
export function documentFileName(kind: DocumentKind, number: string): string {
  return `${KINDS[kind].pdfTitle}_${number.replace(/[^\w.-]+/g, '_')}.pdf`;
}

/** One payment method as a line of text, by its kind; null when it says nothing. */
export function paymentMethodText(method: unknown): string | null {
  if (!method || typeof method !== 'object') return null;
  const m = method as { type?: unknown; label?: unknown; currency?: unknown; fields?: unknown };
  const f = (m.fields && typeof m.fields === 'object' ? m.fields : {}) as Record<string, unknown>;
  let detail: string;
  switch (m.type) {
    case 'nigerian_bank':
      detail = [f.bankName, f.accountNumber, f.accountName].map(text).filter(Boolean).join(' · ');
      break;
    case 'international_bank':
      detail = [f.bankName, text(f.iban) || text(f.swiftCode), f.accountName]
        .map(text)
        .filter(Boolean)
        .join(' · ');
      break;
    case 'tag_payment':
      detail = [text(f.appName), text(f.tagName) ? `@${text(f.tagName)}` : '']
        .filter(Boolean)
        .join(' · ');
      break;
    case 'wallet':
      detail = [f.walletType, f.network, f.walletAddress].map(text).filter(Boolean).join(' · ');
      break;
    default:
      detail = text(f.instruction);
  }
  if (!detail) return null;
  const label = text(m.label);
  const currency = text(m.currency);
  return `${label ? `${label}: ` : ''}${detail}${currency ? ` (${currency})` : ''}`;
}

export function documentPdfContent(
  kind: DocumentKind,
  doc: IssuedDocument,
  profile: Record<string, unknown> | null | undefined,
  paymentMethods: readonly unknown[],
  logo: string | null,
): DocumentPdfContent {
  const k = KINDS[kind];
  const p = profile ?? {};
  const client = text(doc.client);
  const details: [string, string][] = [
    ['Client', client || '—'],
    ['Date', text(doc.date) || '—'],
    kind === 'invoice'
      ? ['Due Date', text(doc.due) || '—']
      : ['Valid for', text(doc.validity) || '—'],
    ['Status', text(doc.status) || '—'],
  ];
  return {
    fileName: documentFileName(kind, doc.id),
    title: k.pdfTitle.toUpperCase(),
    number: doc.id,
    business: {
      name: text(p.name) || text(p.businessName) || 'Mercavolt',
      lines: [text(p.address), [text(p.phone), text(p.email)].filter(Boolean).join(' · ')].filter(
        Boolean,
      ),
      logo,
    },
    details,
    lines: [
      {
        description: `${k.pdfTitle} ${doc.id}${client ? ` for ${client}` : ''}`,
        amount: pdfMoney(doc.amount),
      },
    ],
    total: pdfMoney(doc.amount),
    payment: paymentMethods.map(paymentMethodText).filter((t): t is string => t !== null),
  };
}

/** The logo's image format as jsPDF names it, from a data: URL. */
function imageFormat(dataUrl: string): string {
  const m = /^data:image\/(\w+)/.exec(dataUrl);
  const f = (m?.[1] ?? 'png').toUpperCase();
  return f === 'JPG' ? 'JPEG' : f;
}

/** Draws the content on one A4 page and saves it under its file name (the download folder). */
export async function drawDocumentPdf(content: DocumentPdfContent): Promise<void> {
  const { jsPDF } = await import('jspdf');
  const pdf = new jsPDF({ unit: 'mm', format: 'a4' });
  const left = 20;
  const right = 190;
  let y = 20;
  if (content.business.logo) {
    try {
      pdf.addImage(content.business.logo, imageFormat(content.business.logo), left, y, 30, 15);
      y += 20;
    } catch (err) {
      // A logo in a format jsPDF cannot read leaves the page without it.
      console.warn('[documents] logo left out of the PDF:', err);
    }
  }
  pdf.setFont('helvetica', 'bold').setFontSize(16).text(content.business.name, left, y);
  pdf.setFontSize(20).text(content.title, right, 20, { align: 'right' });
  pdf.setFont('helvetica', 'normal').setFontSize(11).text(content.number, right, 28, {
    align: 'right',
  });
  for (const line of content.business.lines) {
    y += 6;
    pdf.setFontSize(10).text(line, left, y);
  }
  y = Math.max(y, 28) + 14;
  for (const [label, value] of content.details) {
    pdf.setFont('helvetica', 'bold').text(`${label}:`, left, y);
    pdf.setFont('helvetica', 'normal').text(value, left + 30, y);
    y += 6;
  }
  y += 6;
  pdf.setFont('helvetica', 'bold').text('Description', left, y);
  pdf.text('Amount', right, y, { align: 'right' });
  pdf.line(left, y + 2, right, y + 2);
  pdf.setFont('helvetica', 'normal');
  for (const line of content.lines) {
    y += 8;
    pdf.text(line.description, left, y);
    pdf.text(line.amount, right, y, { align: 'right' });
  }
  pdf.line(left, y + 3, right, y + 3);
  y += 10;
  pdf.setFont('helvetica', 'bold').setFontSize(12).text('Total', left, y);
  pdf.text(content.total, right, y, { align: 'right' });
  if (content.payment.length > 0) {
    y += 14;
    pdf.setFontSize(11).text('Payment details', left, y);
    pdf.setFont('helvetica', 'normal').setFontSize(10);
    for (const line of content.payment) {
      y += 6;
      pdf.text(line, left, y);
    }
  }
  pdf.save(content.fileName);
}
