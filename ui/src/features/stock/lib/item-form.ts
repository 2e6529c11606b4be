// The item form's rules: the form a new or existing item starts from, the
// total in pieces, the piece-price auto-fill and the body sent on save.
// Batch number and expiry date are optional and feed the expiry watch.

import type {
  BarcodeSource,
  InventoryItem,
  PackageKey,
} from '@/core/records/inventory/inventory-item';
import {
  PACKAGE_TYPES,
  PAYLOAD_PACKAGE_ORDER,
  itemNumber,
} from '@/core/records/inventory/inventory-item';
import { recordId } from '@/core/api/envelope';
import { readAmount as readNumber, roundNaira } from '@/core/money/money';

/** What a number field of a form holds: the number, or the text as typed. */
export type FormNumber = number | string;

/** Pieces in one package: 0, empty or unreadable counts as 1. */
function readPerPackage(value: unknown): number {
  const n = readNumber(value);
  return n === 0 ? 1 : n;
}

export type BarcodeMode = 'none' | 'manufacturer' | 'generate';

type PackageFlag = 'hasCartons' | 'hasRolls' | 'hasPacks' | 'hasBoxes';
type PackageFormField =
  | `quantityIn${PackageKey}`
  | `itemsPer${PackageKey}`
  | `buyingPricePer${PackageKey}`
  | `sellingPricePer${PackageKey}`;

export type ItemFormState = {
  name: string;
  branchId: string;
  category: string;
  size: string;
  batchNumber: string;
  /** YYYY-MM-DD, as a date field holds it; empty for none. */
  expiryDate: string;
  barcode: string;
  barcodeMode: BarcodeMode;
  quantityInPiece: FormNumber;
  buyingPricePerPiece: FormNumber;
  sellingPricePerPiece: FormNumber;
} & Record<PackageFlag, boolean> &
  Record<PackageFormField, FormNumber>;

export type PriceField = 'buyingPrice' | 'sellingPrice';

const flagOf: Record<PackageKey, PackageFlag> = Object.fromEntries(
  PACKAGE_TYPES.map((p) => [p.key, p.flag]),
) as Record<PackageKey, PackageFlag>;

export function emptyItemForm(): ItemFormState {
  const form = {
    name: '',
    branchId: '',
    category: '',
    size: '',
    batchNumber: '',
    expiryDate: '',
    barcode: '',
    barcodeMode: 'none',
    quantityInPiece: 0,
    buyingPricePerPiece: 0,
    sellingPricePerPiece: 0,
  } as ItemFormState;
  for (const key of PAYLOAD_PACKAGE_ORDER) {
    form[flagOf[key]] = false;
    form[`quantityIn${key}`] = 0;
    form[`itemsPer${key}`] = 1;
    form[`buyingPricePer${key}`] = 0;
    form[`sellingPricePer${key}`] = 0;
  }
  return form;
}

/** Loose pieces plus count × pieces per package of every package that is ticked. */
export function totalPieces(form: ItemFormState): number {
  let total = readNumber(form.quantityInPiece);
  for (const key of PAYLOAD_PACKAGE_ORDER) {
    if (!form[flagOf[key]]) continue;
    total += readNumber(form[`quantityIn${key}`]) * readPerPackage(form[`itemsPer${key}`]);
  }
  return total;
}

function refId(ref: unknown): string {
  if (typeof ref === 'string') return ref;
  return recordId(ref) ?? '';
}

function modeOf(source: unknown): BarcodeMode {
  if (source === 'MERCAVOLT_GENERATED') return 'generate';
  if (source === 'MANUFACTURER') return 'manufacturer';
  return 'none';
}

/** The day of a stored expiry date (a bare day, or a time whose first ten characters are one). */
function dayOf(value: unknown): string {
  return typeof value === 'string' && /^\d{4}-\d{2}-\d{2}/.test(value) ? value.slice(0, 10) : '';
}

function text(value: unknown): string {
  return typeof value === 'string'
    ? value
    : value === null || value === undefined
      ? ''
      : String(value);
}

/** The form an existing item opens in. */
export function itemToForm(item: InventoryItem): ItemFormState {
  const form = emptyItemForm();
  form.name = text(item.name);
  form.size = text(item.size);
  form.batchNumber = text(item.batchNumber);
  form.expiryDate = dayOf(item.expiryDate);
  form.barcode = text(item.barcode);
  form.branchId = refId(item.branchId);
  form.category = refId(item.category);
  form.barcodeMode = modeOf(item.barcodeSource);
  for (const key of PAYLOAD_PACKAGE_ORDER) {
    const quantity = itemNumber(item, `quantityIn${key}`);
    const per = itemNumber(item, `itemsPer${key}`);
    const buying = itemNumber(item, `buyingPricePer${key}`);
    const selling = itemNumber(item, `sellingPricePer${key}`);
    // Boxes count as held on their prices alone; the other packages need a
    // count or a pieces-per-package figure.
    form[flagOf[key]] =
      key === 'Box'
        ? quantity !== 0 || per !== 0 || buying !== 0 || selling !== 0
        : quantity !== 0 || per !== 0;
    form[`quantityIn${key}`] = quantity;
    form[`itemsPer${key}`] = per === 0 ? 1 : per;
    form[`buyingPricePer${key}`] = buying;
    form[`sellingPricePer${key}`] = selling;
  }
  form.quantityInPiece = itemNumber(item, 'quantityInPiece');
  form.buyingPricePerPiece = itemNumber(item, 'buyingPricePerPiece');
  form.sellingPricePerPiece = itemNumber(item, 'sellingPricePerPiece');
  return form;
}

/**
 * A package price typed into the form. While the piece prices have not been
 * edited by hand, the piece prices follow the package's: price ÷ pieces per
 * package, to the hundredth. Whichever package price changed last wins.
 */
export function setPackagePrice(
  form: ItemFormState,
  key: PackageKey,
  field: PriceField,
  value: FormNumber,
  piecePricesEdited: boolean,
): ItemFormState {
  const next: ItemFormState = { ...form, [`${field}Per${key}`]: value };
  if (piecePricesEdited) return next;
  const per = readPerPackage(next[`itemsPer${key}`]);
  const selling = readNumber(next[`sellingPricePer${key}`]);
  const buying = readNumber(next[`buyingPricePer${key}`]);
  if (selling > 0) next.sellingPricePerPiece = roundNaira(selling / per);
  if (buying > 0) next.buyingPricePerPiece = roundNaira(buying / per);
  return next;
}

export interface ItemPayload {
  name: string;
  branchId: string;
  category: string;
  size: string;
  totalQuantity: number;
  barcode: string | null;
  barcodeSource: BarcodeSource | null;
  batchNumber: string | null;
  expiryDate: string | null;
  [field: string]: unknown;
}

/** The body of a create or update, members in the order the service documents them. */
export function buildItemPayload(form: ItemFormState): ItemPayload {
  const payload: Record<string, unknown> = {
    name: form.name,
    branchId: form.branchId,
    category: form.category,
    size: form.size,
    totalQuantity: totalPieces(form),
  };
  for (const key of PAYLOAD_PACKAGE_ORDER) {
    const on = form[flagOf[key]];
    const value = (field: PackageFormField) => (on ? readNumber(form[field]) : 0);
    payload[`quantityIn${key}`] = value(`quantityIn${key}`);
    payload[`itemsPer${key}`] = value(`itemsPer${key}`);
    payload[`piecesPer${key}`] = value(`itemsPer${key}`);
    payload[`buyingPricePer${key}`] = value(`buyingPricePer${key}`);
    payload[`sellingPricePer${key}`] = value(`sellingPricePer${key}`);
  }
  payload.quantityInPiece = readNumber(form.quantityInPiece);
  payload.buyingPricePerPiece = readNumber(form.buyingPricePerPiece);
  payload.sellingPricePerPiece = readNumber(form.sellingPricePerPiece);
  switch (form.barcodeMode) {
    case 'manufacturer':
      payload.barcode = form.barcode === '' ? null : form.barcode;
      payload.barcodeSource = 'MANUFACTURER';
      break;
    case 'generate':
      payload.barcode = form.barcode === '' ? null : form.barcode;
      payload.barcodeSource = 'MERCAVOLT_GENERATED';
      break;
    default:
      payload.barcode = null;
      payload.barcodeSource = null;
  }
  // Always sent, so that emptying a field on an edit clears what was stored.
  const batch = form.batchNumber.trim();
  payload.batchNumber = batch === '' ? null : batch;
  payload.expiryDate = form.expiryDate === '' ? null : form.expiryDate;
  return payload as ItemPayload;
}

/**
 * The form after a barcode mode button. Generate mode carries only a code the
 * service generated for this item (a manufacturer's code would otherwise be
 * sent back as if it were one); leaving it brings back the item's own
 * manufacturer code, if any, for editing.
 */
export function chooseBarcodeMode(
  form: ItemFormState,
  mode: BarcodeMode,
  item: InventoryItem | null,
): ItemFormState {
  if (mode === form.barcodeMode) return form;
  const own = (source: BarcodeSource) =>
    item?.barcodeSource === source && typeof item.barcode === 'string' ? item.barcode : '';
  if (mode === 'generate')
    return { ...form, barcodeMode: mode, barcode: own('MERCAVOLT_GENERATED') };
  if (form.barcodeMode === 'generate') {
    return { ...form, barcodeMode: mode, barcode: own('MANUFACTURER') };
  }
  return { ...form, barcodeMode: mode };
}

/** Saving asks the service for a new code: generate mode with no code yet. */
export function asksForNewBarcode(form: ItemFormState): boolean {
  return form.barcodeMode === 'generate' && form.barcode === '';
}
