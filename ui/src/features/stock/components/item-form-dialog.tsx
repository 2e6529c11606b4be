import { useState, type FormEvent, type ReactNode } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import type { Branch } from '@/core/reference/branch-service';
import type { BusinessCategory } from '@/core/reference/category-service';
import {
  PACKAGE_TYPES,
  type InventoryItem,
  type PackageType,
} from '@/core/records/inventory/inventory-item';
import { Modal } from '@/core/ui/modal';
import { BranchSelect, CategorySelect } from '@/core/ui/reference-selects';
import { SAVE_FAILED_TEXT, saveItem, type SaveOutcome } from '../inventory-actions';
import {
  chooseBarcodeMode,
  emptyItemForm,
  itemToForm,
  setPackagePrice,
  totalPieces,
  type BarcodeMode,
  type ItemFormState,
  type PriceField,
} from '../lib/item-form';
import type { FormNumber } from '../lib/item-form';

export interface ItemFormDialogProps {
  /** The item being edited; null adds a new one. */
  item: InventoryItem | null;
  branches: readonly Branch[];
  categories: readonly BusinessCategory[];
  onClose: () => void;
  onSaved: (outcome: SaveOutcome) => void;
}

const BARCODE_MODES: ReadonlyArray<[BarcodeMode, string]> = [
  ['none', 'No Barcode'],
  ['manufacturer', 'Use Existing Barcode'],
  ['generate', 'Generate Mercavolt Barcode'],
];

const GENERATE_NOTE =
  "A unique Mercavolt barcode will be generated automatically once you save this product. You'll be able to print the label right after.";

function Field({ label, children, span }: { label: string; children: ReactNode; span?: boolean }) {
  return (
    <label className={span ? 'form-field inv-span-2' : 'form-field'}>
      <span className="form-label">{label}</span>
      {children}
    </label>
  );
}

/** Number fields of the packages show empty for 0 so that typing starts clean. */
const shown = (v: FormNumber) => (v === 0 ? '' : v);

/**
 * The add and edit dialog. Mount it afresh (with a `key`) for each item: the
 * form and the piece-prices-edited flag are taken from the item once.
 */
export function ItemFormDialog({
  item,
  branches,
  categories,
  onClose,
  onSaved,
}: ItemFormDialogProps) {
  const [form, setForm] = useState<ItemFormState>(() =>
    item ? itemToForm(item) : emptyItemForm(),
  );
  // An existing item keeps its piece prices: only a new item's follow the packages.
  const [piecePricesEdited, setPiecePricesEdited] = useState(item !== null);
  const [saving, setSaving] = useState(false);

  const set = <K extends keyof ItemFormState>(field: K, value: ItemFormState[K]) =>
    setForm((f) => ({ ...f, [field]: value }));

  const setPrice = (pkg: PackageType, field: PriceField, value: string) =>
    setForm((f) => setPackagePrice(f, pkg.key, field, value, piecePricesEdited));

  const setPiecePrice = (field: 'buyingPricePerPiece' | 'sellingPricePerPiece', value: string) => {
    setPiecePricesEdited(true);
    set(field, value);
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    setSaving(true);
    try {
      const outcome = await saveItem(form, item);
      setSaving(false);
      onSaved(outcome);
    } catch (err) {
      console.error('[inventory] save failed:', err);
      toast.error(errorMessage(err, SAVE_FAILED_TEXT));
      setSaving(false);
    }
  };

  return (
    <Modal open onClose={onClose} width={620} title={item ? 'Edit Item' : 'Add New Item'}>
      <form onSubmit={submit} aria-label={item ? 'Edit Item' : 'Add New Item'}>
        <div className="inv-section-title">General Information</div>
        <div className="form-grid">
          <Field label="Product Name">
            <input
              className="input-field"
              name="name"
              required
              value={form.name}
              onChange={(e) => set('name', e.target.value)}
            />
          </Field>
          <Field label="Branch">
            <BranchSelect
              name="branchId"
              required
              branches={branches}
              placeholder="Select Branch"
              value={form.branchId}
              onChange={(v) => set('branchId', v)}
            />
          </Field>
          <Field label="Category">
            <CategorySelect
              name="category"
              required
              categories={categories}
              placeholder="Select Category"
              value={form.category}
              onChange={(v) => set('category', v)}
            />
          </Field>
          <Field label="Size / Weight">
            <input
              className="input-field"
              name="size"
              placeholder="e.g. 500g"
              value={form.size}
              onChange={(e) => set('size', e.target.value)}
            />
          </Field>
          <Field label="Batch number">
            <input
              className="input-field"
              name="batchNumber"
              placeholder="Optional"
              maxLength={100}
              value={form.batchNumber}
              onChange={(e) => set('batchNumber', e.target.value)}
            />
          </Field>
          <Field label="Expiry date">
            <input
              className="input-field"
              type="date"
              name="expiryDate"
              value={form.expiryDate}
              onChange={(e) => set('expiryDate', e.target.value)}
            />
          </Field>
          <div className="form-field inv-span-2">
            <span className="form-label">Barcode — Optional</span>
            <div className="inv-mode-buttons" role="group" aria-label="Barcode">
              {BARCODE_MODES.map(([mode, label]) => (
                <button
                  key={mode}
                  type="button"
                  className={form.barcodeMode === mode ? 'inv-mode-btn is-active' : 'inv-mode-btn'}
                  aria-pressed={form.barcodeMode === mode}
                  onClick={() => setForm((f) => chooseBarcodeMode(f, mode, item))}
                >
                  {label}
                </button>
              ))}
            </div>
            {form.barcodeMode === 'manufacturer' && (
              <input
                className="input-field"
                name="barcode"
                style={{ marginTop: 'var(--space-sm)' }}
                placeholder="Scan or type barcode"
                value={form.barcode}
                onChange={(e) => set('barcode', e.target.value)}
              />
            )}
            {form.barcodeMode === 'generate' && (
              <div className="inv-note-warning">
                {form.barcode
                  ? `Mercavolt barcode already generated: ${form.barcode}`
                  : GENERATE_NOTE}
              </div>
            )}
          </div>
        </div>

        <div className="inv-section-title">Packaging Type</div>
        <div className="inv-hint">
          Select how this item is packaged. Setting a unit&apos;s price auto-fills the piece price
          until you edit it yourself.
        </div>
        {PACKAGE_TYPES.map((pkg) => (
          <div key={pkg.key} className="inv-package">
            <label className="inv-check">
              <input
                type="checkbox"
                checked={form[pkg.flag]}
                onChange={(e) => set(pkg.flag, e.target.checked)}
              />
              {pkg.checkboxLabel}
            </label>
            {form[pkg.flag] && (
              <div className="form-grid inv-package-grid">
                <Field label={pkg.perPackageLabel}>
                  <input
                    className="input-field"
                    type="number"
                    min={0}
                    step="any"
                    name={`itemsPer${pkg.key}`}
                    value={shown(form[`itemsPer${pkg.key}`])}
                    onChange={(e) => set(`itemsPer${pkg.key}`, e.target.value)}
                  />
                </Field>
                <Field label={pkg.countLabel}>
                  <input
                    className="input-field"
                    type="number"
                    min={0}
                    step="any"
                    name={`quantityIn${pkg.key}`}
                    value={shown(form[`quantityIn${pkg.key}`])}
                    onChange={(e) => set(`quantityIn${pkg.key}`, e.target.value)}
                  />
                </Field>
                <Field label={`Buy Price / ${pkg.formName}`}>
                  <input
                    className="input-field"
                    type="number"
                    min={0}
                    step="any"
                    name={`buyingPricePer${pkg.key}`}
                    title={`Buy Price per ${pkg.formName}`}
                    value={shown(form[`buyingPricePer${pkg.key}`])}
                    onChange={(e) => setPrice(pkg, 'buyingPrice', e.target.value)}
                  />
                </Field>
                <Field label={`Sell Price / ${pkg.formName}`}>
                  <input
                    className="input-field"
                    type="number"
                    min={0}
                    step="any"
                    name={`sellingPricePer${pkg.key}`}
                    title={`Sell Price per ${pkg.formName}`}
                    value={shown(form[`sellingPricePer${pkg.key}`])}
                    onChange={(e) => setPrice(pkg, 'sellingPrice', e.target.value)}
                  />
                </Field>
              </div>
            )}
          </div>
        ))}

        <div className="inv-section-title">Base Pieces</div>
        <div className="inv-grid-3">
          <Field label="Loose Pieces (Optional)">
            <input
              className="input-field"
              type="number"
              min={0}
              step="any"
              name="quantityInPiece"
              value={form.quantityInPiece}
              onChange={(e) => set('quantityInPiece', e.target.value)}
            />
          </Field>
          <Field label="Buy Price / Piece (₦)">
            {/* A piece price of 0 cannot be submitted: the field shows empty and is required. */}
            <input
              className="input-field"
              type="number"
              min={0.01}
              step="any"
              required
              name="buyingPricePerPiece"
              value={shown(form.buyingPricePerPiece)}
              onChange={(e) => setPiecePrice('buyingPricePerPiece', e.target.value)}
            />
          </Field>
          <Field label="Sell Price / Piece (₦)">
            <input
              className="input-field"
              type="number"
              min={0.01}
              step="any"
              required
              name="sellingPricePerPiece"
              value={shown(form.sellingPricePerPiece)}
              onChange={(e) => setPiecePrice('sellingPricePerPiece', e.target.value)}
            />
          </Field>
        </div>

        <div className="inv-form-footer">
          <div>
            <div className="inv-total-caption">Total Stock (Cumulative)</div>
            <div className="inv-total-value">{totalPieces(form)} Pieces</div>
          </div>
          <div className="inv-footer-buttons">
            <button type="button" className="btn btn-secondary" onClick={onClose}>
              Cancel
            </button>
            <button type="submit" className="btn btn-primary" disabled={saving}>
              {saving ? 'Saving…' : 'Save Item'}
            </button>
          </div>
        </div>
      </form>
    </Modal>
  );
}
