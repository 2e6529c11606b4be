import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ShoppingCart } from 'lucide-react';
import type { RibbonActionId } from '@/core/modules/feature-module';
import { useAccess } from '@/access/use-access';
import { errorMessage, errorStatus } from '@/core/api/api-errors';
import { formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import {
  BLANK_CUSTOMER_FORM,
  type Customer,
  type CustomerForm,
} from '@/core/records/customers/customer';
import { createCustomer, readCustomer } from '@/core/records/customers/customers-service';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { findByBarcode, getItems, readItem } from '@/core/records/inventory/inventory-service';
import type { Sale } from '@/core/records/sales/sale';
import {
  branchId as branchIdOf,
  branchName,
  getBranches,
  readBranchList,
  type Branch,
} from '@/core/reference/branch-service';
import { getBusinessCategories, type BusinessCategory } from '@/core/reference/category-service';
import { readCategoryList } from '@/core/reference/use-reference-lists';
import { useAuthStore } from '@/core/session/auth-store';
import { afterPaint } from '@/core/ui/after-paint';
import { Modal } from '@/core/ui/modal';
import { readCache, writeCache } from '@/offline/cache/local-cache';
import { submitSale } from '@/offline/queues/offline-sales-queue';
import { Receipt } from '@/core/modules/shared-views';
import { CartLineRow } from '../components/cart-line-row';
import { ClientForm } from '@/core/ui/client-form';
import { CustomerPicker } from '../components/customer-picker';
import { DraftsDialog } from '../components/drafts-dialog';
import { ProductCard } from '../components/product-card';
import { cartTotals } from '../lib/cart';
import { cashShortText, stepTender, tendered } from '../lib/cash-tendered';
import {
  PAYMENT_KEYS,
  balanceOwed,
  buildSaleRecord,
  checkoutProblem,
  displayItems,
} from '../lib/checkout';
import {
  addOption,
  applyDraft,
  commitQuantity,
  initialCheckoutState,
  removeLine,
  resetTransaction,
  setCustomerMode,
  setLineDiscount,
  stepLine,
  switchPackage,
  transactionOf,
  typeQuantity,
  type CheckoutState,
} from '../lib/checkout-state';
import { draftOf, type PosDraft } from '../lib/drafts';
import { catalogKey, findInCatalog, matchCatalog, mergeSeen } from '../lib/offline-catalog';
import { checkoutLayout } from '../lib/layout';
import { SCAN_MAX_GAP_MS, recentStrokes, scannedCode, type KeyStroke } from '../lib/scan-burst';
import {
  optionForKey,
  scannedOption,
  sellableOptions,
  type SellableOption,
} from '../lib/sellable-options';
import { usePosDraftsStore } from '../pos-drafts-store';
import '../checkout.css';

export const PRODUCT_RELOAD_DELAY_MS = 300;
export const PRODUCT_LIMIT = 60;
/** How long a sale may take before the button says "PROCESSING…". */
export const PROCESSING_SHOWN_AFTER_MS = 150;

export const SALE_COMPLETED_TEXT = 'Sale completed.';
export const CHECKOUT_FAILED_TEXT = 'Checkout failed.';
export const DRAFT_SAVED_TEXT = 'Saved as draft.';
export const DRAFT_NOT_SAVED_TEXT = 'The draft could not be kept — no room left on this computer.';
export const DRAFT_LOADED_TEXT = 'Draft loaded into cart.';
export const DRAFT_DELETED_TEXT = 'Draft deleted.';
export const CUSTOMER_ADDED_TEXT = 'Customer added.';
export const ADD_CUSTOMER_FAILED_TEXT = 'Failed to add customer.';
export const BARCODE_FAILED_TEXT = 'Barcode lookup failed.';
export const NEW_SALE_TEXT = 'Cart cleared — ready for a new sale.';
export const NEW_SALE_EMPTY_TEXT = 'The cart is already empty — ready for a new sale.';

/** A scan of an item sold in several packages, open to a number key choosing another. */
interface PackageChoice {
  item: InventoryItem;
  options: SellableOption[];
  added: SellableOption;
}

function choiceHint(choice: PackageChoice): string {
  const keys = choice.options.map((o, i) => `${i + 1} ${o.label}`).join(' · ');
  return `Added 1 ${choice.added.label} of ${choice.item.name ?? ''}. Keys: ${keys}`;
}

/** Fields where the user types text of their own; keys there are never a scan. */
function isTextEntry(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  if (!(target instanceof HTMLInputElement)) return false;
  return !['button', 'checkbox', 'radio', 'submit', 'reset'].includes(target.type);
}

function useWindowSize(): { width: number; height: number } {
  const read = () => ({ width: window.innerWidth, height: window.innerHeight });
  const [size, setSize] = useState(read);
  useEffect(() => {
    const onResize = () => setSize(read());
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return size;
}

/** The items the checkout last saw for `branchId` (see offline-catalog). */
function seenItems(branchId: string): InventoryItem[] {
  const data = readCache<InventoryItem[]>(catalogKey(branchId))?.data;
  return Array.isArray(data) ? data : [];
}

/** Amount fields show an untouched 0 as empty, with "0" as the placeholder. */
function amountText(value: string | number): string {
  return value === 0 ? '' : String(value);
}

export interface CheckoutPageProps {
  /** False while another tab is shown; the page then leaves the keyboard alone. */
  isActive?: boolean;
  setRibbonAction?: (action: RibbonActionId, handler: (() => void) | null) => void;
}

/** The point-of-sale screen (tab `pos`). */
export default function CheckoutPage({ isActive = true, setRibbonAction }: CheckoutPageProps) {
  const access = useAccess();
  const canLineDiscount = access.hasPermission('apply_single_item_discount');
  const canGlobalDiscount = access.hasPermission('apply_global_discount');
  const canPickBranch = access.hasRole('BUSINESS_OWNER', 'SUPER_ADMIN');

  const [state, setState] = useState<CheckoutState>(initialCheckoutState);
  // Async work (a finished sale, a reload) reads the state as it is then, not as it was.
  const latest = useRef(state);
  latest.current = state;

  const [branches, setBranches] = useState<Branch[]>([]);
  const [categories, setCategories] = useState<BusinessCategory[]>([]);
  const [items, setItems] = useState<InventoryItem[]>([]);
  const [loadingItems, setLoadingItems] = useState(true);
  const [draftsOpen, setDraftsOpen] = useState(false);
  const [addingCustomer, setAddingCustomer] = useState(false);
  const [customerForm, setCustomerForm] = useState<CustomerForm>({ ...BLANK_CUSTOMER_FORM });
  const [savingCustomer, setSavingCustomer] = useState(false);
  const drafts = usePosDraftsStore((s) => s.drafts);
  const [confirmingNewSale, setConfirmingNewSale] = useState(false);
  const [packageChoice, setPackageChoice] = useState<PackageChoice | null>(null);
  const windowSize = useWindowSize();
  const layout = checkoutLayout(windowSize.width, windowSize.height);
  const barcodeField = useRef<HTMLInputElement>(null);
  const cashField = useRef<HTMLInputElement>(null);
  // Characters typed while no text field had the focus, in case they are a scan.
  const strokes = useRef<KeyStroke[]>([]);
  const productRequest = useRef(0);
  // Set at once on a press, before React re-renders: a double press must not send two sales.
  const submitting = useRef(false);
  // What a sale left to do once its receipt was painted; dropped if the page closes first.
  const cancelAfterReceipt = useRef(() => {});
  useEffect(() => () => cancelAfterReceipt.current(), []);

  const patch = useCallback(
    (change: Partial<CheckoutState>) => setState((s) => ({ ...s, ...change })),
    [],
  );

  // Opening: the branch first, then the branch list and the categories one after the other.
  useEffect(() => {
    let live = true;
    void (async () => {
      const resolved = await useAuthStore.getState().resolveCurrentBranchId();
      if (live && resolved) setState((s) => (s.branchId ? s : { ...s, branchId: resolved }));
      try {
        const list = readBranchList(await getBranches({ suppressToast: true }));
        if (live) setBranches(list);
      } catch {
        // The branch control then shows nothing to choose from.
      }
      try {
        const list = readCategoryList(
          await getBusinessCategories(undefined, { suppressToast: true }),
        );
        if (live) setCategories(list);
      } catch {
        // The category filter then offers "All Categories" only.
      }
    })();
    return () => {
      live = false;
    };
  }, []);

  /** Only the newest request may fill the grid, whatever order the answers come in. */
  const loadProducts = useCallback(async (quiet: boolean) => {
    const { branchId, search, category } = latest.current;
    const ticket = ++productRequest.current;
    if (!quiet) setLoadingItems(true);
    try {
      const page = await getItems(
        { branchId, search, category, limit: PRODUCT_LIMIT },
        quiet ? { suppressToast: true } : undefined,
      );
      const loaded = Array.isArray(page?.data) ? page.data : [];
      writeCache(catalogKey(branchId), mergeSeen(seenItems(branchId), loaded));
      if (ticket === productRequest.current) setItems(loaded);
    } catch (err) {
      if (!quiet) console.warn('Failed to load inventory for POS', err);
      // Without an answer the till still sells what it has seen before.
      if (errorStatus(err) === undefined && ticket === productRequest.current) {
        setItems(matchCatalog(seenItems(branchId), { search, category }, PRODUCT_LIMIT));
      }
    } finally {
      if (ticket === productRequest.current) setLoadingItems(false);
    }
  }, []);

  useEffect(() => {
    const timer = setTimeout(() => void loadProducts(false), PRODUCT_RELOAD_DELAY_MS);
    return () => clearTimeout(timer);
  }, [state.branchId, state.search, state.category, loadProducts]);

  const totals = useMemo(
    () => cartTotals(state.cart, state.globalDiscount),
    [state.cart, state.globalDiscount],
  );

  const focusBarcode = () => barcodeField.current?.focus();

  // A click on a product leaves the focus on the barcode field, so the
  // scanner's Enter that follows cannot press that product again.
  const addToCart = (item: InventoryItem, option: SellableOption) => {
    setState((s) => addOption(s, item, option));
    setPackageChoice(null);
    focusBarcode();
  };

  const choosePackage = (key: string): boolean => {
    const choice = packageChoice;
    const to = choice && optionForKey(choice.options, key);
    if (!choice || !to) return false;
    setState((s) => ({ ...switchPackage(s, choice.item, choice.added, to), barcode: '' }));
    setPackageChoice(null);
    toast.success(`Changed to 1 ${to.label} of ${choice.item.name ?? ''}`);
    return true;
  };

  /** "Go to checkout" from the keyboard: cash sales first ask for the cash received. */
  const proceedToPay = () => {
    setPackageChoice(null);
    if (latest.current.paymentMethod === 'CASH' && cashField.current) {
      cashField.current.focus();
      cashField.current.select();
    } else {
      void checkout(latest.current);
    }
  };

  const scanBarcode = async (scanned?: string) => {
    const code = (scanned ?? latest.current.barcode).trim();
    if (!code) {
      if (latest.current.cart.length > 0) proceedToPay();
      return;
    }
    if (scanned === undefined && choosePackage(code)) return;
    try {
      const item = readItem(
        await findByBarcode(code, { suppressToast: true }).catch((err: unknown) => {
          const seen =
            errorStatus(err) === undefined
              ? findInCatalog(seenItems(latest.current.branchId), code)
              : undefined;
          if (seen) return seen;
          throw err;
        }),
      );
      const name = item.name ?? '';
      const options = sellableOptions(item);
      const added = scannedOption(options);
      if (added) {
        setState((s) => addOption(s, item, added));
        if (options.length > 1) {
          setPackageChoice({ item, options, added });
        } else {
          setPackageChoice(null);
          toast.success(`Added ${name}`);
        }
      } else {
        toast.error(`${name} has no sellable price/stock configured.`);
      }
    } catch (err) {
      toast.error(
        errorStatus(err) === 404 ? `No item found for barcode "${code}".` : BARCODE_FAILED_TEXT,
      );
    } finally {
      patch({ barcode: '' });
      focusBarcode();
    }
  };

  /** Runs the checkout on `from` (the screen's state, or a draft just loaded into it). */
  const checkout = async (from: CheckoutState) => {
    if (from.cart.length === 0 || submitting.current) return;
    const transaction = transactionOf(from);
    const problem = checkoutProblem(transaction);
    if (problem) {
      toast.error(problem);
      return;
    }
    const { totalToPay: toPay, totalToPayKobo } = cartTotals(from.cart, from.globalDiscount);
    const cash = from.paymentMethod === 'CASH' ? tendered(totalToPayKobo, from.cashReceived) : null;
    if (cash?.kind === 'short') {
      toast.error(cashShortText(totalToPayKobo - cash.shortKobo, totalToPayKobo));
      cashField.current?.focus();
      return;
    }
    const record = buildSaleRecord(transaction);
    submitting.current = true;
    const sent = submitSale(record, displayItems(from.cart));
    // Most sales are answered within a frame or two, and drawing "PROCESSING…"
    // first would hold the receipt back by a frame nobody sees; it is drawn
    // only for a sale that takes longer. The ref above already refuses a
    // second press, a draft save and the drafts list meanwhile.
    const showBusy = setTimeout(() => patch({ submitting: true }), PROCESSING_SHOWN_AFTER_MS);
    try {
      const result = await sent;
      clearTimeout(showBusy);
      let sale = result.sale as Sale;
      if (result.pending) {
        // The provisional sale's total leaves the order-wide discount in; the
        // customer's receipt must show what was actually charged.
        sale = { ...sale, total: toPay, totalAmount: toPay };
      }
      if (cash?.kind === 'change') {
        // Known only to this till: the receipt prints them, the service never sees them.
        const changeDue = cash.changeKobo / 100;
        sale = { ...sale, cashReceived: (totalToPayKobo + cash.changeKobo) / 100, changeDue };
      }
      setState((s) => ({ ...resetTransaction(s), receipt: sale, submitting: false }));
      setPackageChoice(null);
      // The toast and the new stock figures wait until the receipt is on screen.
      cancelAfterReceipt.current = afterPaint(() => {
        if (!result.pending) toast.success(SALE_COMPLETED_TEXT);
        void loadProducts(true);
      });
    } catch (err) {
      clearTimeout(showBusy);
      toast.error(errorMessage(err, CHECKOUT_FAILED_TEXT));
      patch({ submitting: false });
    } finally {
      submitting.current = false;
    }
  };

  const startNewSale = () => {
    setState((s) => resetTransaction(s));
    setPackageChoice(null);
    setConfirmingNewSale(false);
    toast.success(NEW_SALE_TEXT);
    focusBarcode();
  };

  // The ribbon's "New Sale": an empty cart needs no question.
  const newSaleRequested = useRef<() => void>(() => {});
  newSaleRequested.current = () => {
    if (latest.current.cart.length === 0) {
      toast.info(NEW_SALE_EMPTY_TEXT);
      focusBarcode();
    } else {
      setConfirmingNewSale(true);
    }
  };
  useEffect(() => {
    if (!setRibbonAction) return;
    setRibbonAction('new_sale', () => newSaleRequested.current());
    return () => setRibbonAction('new_sale', null);
  }, [setRibbonAction]);

  const dialogOpen = draftsOpen || addingCustomer || confirmingNewSale || state.receipt !== null;

  // Ready for the scanner whenever the page is shown and nothing covers it.
  useEffect(() => {
    if (isActive && !dialogOpen) focusBarcode();
  }, [isActive, dialogOpen]);

  // Escape closes the checkout's own dialogs (the receipt closes itself).
  useEffect(() => {
    if (!isActive || !(draftsOpen || addingCustomer || confirmingNewSale)) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      setDraftsOpen(false);
      setAddingCustomer(false);
      setConfirmingNewSale(false);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [isActive, draftsOpen, addingCustomer, confirmingNewSale]);

  // A scan that arrives while the focus is on a button or nowhere: the
  // characters are gathered here, and an Enter ending a scanner's burst looks
  // the code up instead of pressing the focused button.
  const scanFromAnywhere = useRef<(code: string) => void>(() => {});
  scanFromAnywhere.current = (code) => void scanBarcode(code);
  useEffect(() => {
    if (!isActive || dialogOpen) return;
    const onKey = (e: KeyboardEvent) => {
      if (isTextEntry(e.target) || e.ctrlKey || e.altKey || e.metaKey) {
        strokes.current = [];
        return;
      }
      const now = e.timeStamp;
      if (e.key === 'Enter') {
        const code = scannedCode(strokes.current, now);
        strokes.current = [];
        if (code === null) return;
        e.preventDefault();
        e.stopPropagation();
        scanFromAnywhere.current(code);
      } else if (e.key.length === 1) {
        strokes.current = [...recentStrokes(strokes.current, now), { key: e.key, at: now }];
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [isActive, dialogOpen]);

  // A lone number key after a multi-package scan picks the package once no
  // further scanner characters follow it.
  useEffect(() => {
    if (!packageChoice || !/^[1-9]$/.test(state.barcode)) return;
    const key = state.barcode;
    const timer = setTimeout(() => choosePackage(key), SCAN_MAX_GAP_MS * 2);
    return () => clearTimeout(timer);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- choosePackage reads the choice named here
  }, [packageChoice, state.barcode]);

  const saveDraft = () => {
    const current = latest.current;
    if (current.cart.length === 0 || submitting.current) return;
    try {
      usePosDraftsStore.getState().saveDraft(draftOf(transactionOf(current)));
    } catch {
      toast.error(DRAFT_NOT_SAVED_TEXT);
      return;
    }
    toast.success(DRAFT_SAVED_TEXT);
    setState((s) => resetTransaction(s));
  };

  const loadDraft = (draft: PosDraft): CheckoutState => {
    const next = applyDraft(latest.current, draft);
    usePosDraftsStore.getState().removeDraft(draft.id);
    latest.current = next;
    setState(next);
    setDraftsOpen(false);
    return next;
  };

  const saveCustomer = async (form: CustomerForm) => {
    setSavingCustomer(true);
    try {
      const created = readCustomer(await createCustomer(form, { suppressToast: true }));
      toast.success(CUSTOMER_ADDED_TEXT);
      patch({ selectedCustomer: created as Customer });
      setAddingCustomer(false);
      setCustomerForm({ ...BLANK_CUSTOMER_FORM });
    } catch (err) {
      toast.error(errorMessage(err, ADD_CUSTOMER_FAILED_TEXT));
    } finally {
      setSavingCustomer(false);
    }
  };

  const currentBranch = branches.find((b) => branchIdOf(b) === state.branchId);
  const emptyCart = state.cart.length === 0;
  const cash = tendered(totals.totalToPayKobo, state.cashReceived);
  const layoutClass = [
    'pos-layout pos-page',
    layout.stacked ? 'pos-page--stacked' : 'pos-page--columns',
    layout.tight ? 'pos-page--tight' : '',
  ].join(' ');

  return (
    <div className={layoutClass.trim()}>
      <section className="pos-main">
        <div className="pos-header">
          <h2 className="page-title">Point of Sale</h2>
          <div className="pos-filters">
            <input
              ref={barcodeField}
              className="input-field pos-barcode"
              placeholder="Scan or enter barcode…"
              aria-label="Scan or enter barcode…"
              value={state.barcode}
              onChange={(e) => patch({ barcode: e.target.value })}
              onKeyDown={(e) => {
                if (e.key === 'Escape' && packageChoice) {
                  setPackageChoice(null);
                } else if (e.key === 'Enter') {
                  e.preventDefault();
                  void scanBarcode();
                }
              }}
            />
            <input
              className="input-field pos-search"
              placeholder="Search products…"
              aria-label="Search products…"
              value={state.search}
              onChange={(e) => patch({ search: e.target.value })}
            />
            <select
              className="select-field"
              aria-label="Category"
              value={state.category}
              onChange={(e) => patch({ category: e.target.value })}
            >
              <option value="">All Categories</option>
              {categories.map((c) => (
                <option key={c._id ?? c.id} value={c._id ?? c.id ?? ''}>
                  {c.name}
                </option>
              ))}
            </select>
            {canPickBranch && branches.length > 1 ? (
              <select
                className="select-field"
                title="Selling into branch"
                aria-label="Selling into branch"
                value={state.branchId}
                onChange={(e) => patch({ branchId: e.target.value })}
              >
                {branches.map((b) => (
                  <option key={branchIdOf(b)} value={branchIdOf(b) ?? ''}>
                    {branchName(b)}
                  </option>
                ))}
              </select>
            ) : (
              state.branchId &&
              branches.length > 0 && (
                <span className="pos-branch-text">
                  Branch: {(currentBranch && branchName(currentBranch)) || '—'}
                </span>
              )
            )}
          </div>
        </div>
        {packageChoice && (
          <div className="pos-package-hint" role="status">
            {choiceHint(packageChoice)}
          </div>
        )}
        <div className={dialogOpen ? 'pos-products pos-products--under-dialog' : 'pos-products'}>
          {loadingItems ? (
            <div className="pos-products-note">Loading inventory…</div>
          ) : items.length === 0 ? (
            <div className="pos-products-note">No items match the current filters.</div>
          ) : (
            items.map((item, i) => (
              <ProductCard key={item._id ?? item.id ?? i} item={item} onAdd={addToCart} />
            ))
          )}
        </div>
      </section>

      <aside className="pos-cart">
        <div className="pos-cart-header">
          <span>Cart</span>
          <span className="pos-cart-links">
            <button
              type="button"
              className="pos-link"
              onClick={() => {
                setState((s) => resetTransaction(s));
                setPackageChoice(null);
                focusBarcode();
              }}
            >
              New Transaction
            </button>
            <button
              type="button"
              className="pos-link"
              // Loading a draft while a sale is on its way would lose it to the sale's reset.
              disabled={state.submitting}
              onClick={() => {
                if (!submitting.current) setDraftsOpen(true);
              }}
            >
              Drafts{drafts.length > 0 ? ` (${drafts.length})` : ''}
            </button>
          </span>
          <span className="pos-cart-count">{state.cart.length} Line(s)</span>
        </div>

        <div className="pos-cart-items">
          {emptyCart ? (
            <div className="pos-cart-empty">
              <div className="pos-cart-empty-glyph" aria-hidden>
                <ShoppingCart size={40} />
              </div>
              <div>CART EMPTY</div>
            </div>
          ) : (
            state.cart.map((line) => (
              <CartLineRow
                key={line.key}
                line={line}
                quantityText={state.quantityText[line.key]}
                canDiscount={canLineDiscount}
                onStep={(direction) => setState((s) => stepLine(s, line.key, direction))}
                onType={(text) => setState((s) => typeQuantity(s, line.key, text))}
                onCommit={() => setState((s) => commitQuantity(s, line.key))}
                onDiscount={(text) => setState((s) => setLineDiscount(s, line.key, text))}
                onRemove={() => setState((s) => removeLine(s, line.key))}
              />
            ))
          )}
        </div>

        <div className="pos-cart-footer">
          <button
            type="button"
            className="pos-subtotal-row"
            aria-expanded={state.detailsOpen}
            onClick={() => patch({ detailsOpen: !state.detailsOpen })}
          >
            <span>{state.detailsOpen ? '▼' : '▶'} Subtotal</span>
            <span>{formatNaira(totals.subtotal)}</span>
          </button>
          {totals.totalDiscount > 0 && (
            <div className="pos-row pos-discount-row">
              <span>Discount</span>
              <span>{formatNaira(-totals.totalDiscount)}</span>
            </div>
          )}

          {state.detailsOpen && (
            <div className="pos-details">
              <div className="pos-mode-buttons">
                <button
                  type="button"
                  className={state.customerMode === 'walkin' ? 'pos-chip active' : 'pos-chip'}
                  onClick={() => setState((s) => setCustomerMode(s, 'walkin'))}
                >
                  Walk-in
                </button>
                <button
                  type="button"
                  className={state.customerMode === 'existing' ? 'pos-chip active' : 'pos-chip'}
                  onClick={() => setState((s) => setCustomerMode(s, 'existing'))}
                >
                  Select Customer
                </button>
              </div>
              {state.customerMode === 'walkin' ? (
                <div className="pos-walkin">
                  <input
                    className="input-field"
                    placeholder="Customer Name"
                    aria-label="Customer Name"
                    value={state.customerName}
                    onChange={(e) => patch({ customerName: e.target.value })}
                  />
                  <input
                    className="input-field"
                    placeholder="Phone No"
                    aria-label="Phone No"
                    value={state.customerPhone}
                    onChange={(e) => patch({ customerPhone: e.target.value })}
                  />
                  <input
                    className="input-field"
                    type="email"
                    placeholder="Email Address (Optional)"
                    aria-label="Email Address (Optional)"
                    value={state.customerEmail}
                    onChange={(e) => patch({ customerEmail: e.target.value })}
                  />
                  <label className="pos-check">
                    <input
                      type="checkbox"
                      checked={state.saveAsCustomer}
                      onChange={(e) => patch({ saveAsCustomer: e.target.checked })}
                    />
                    Save as customer
                  </label>
                </div>
              ) : (
                <CustomerPicker
                  selected={state.selectedCustomer}
                  onSelect={(customer) => patch({ selectedCustomer: customer })}
                  onAddNew={() => setAddingCustomer(true)}
                />
              )}
              {canGlobalDiscount && (
                <div className="pos-global-discount">
                  <div>
                    <div className="pos-global-title">Global Discount</div>
                    <div className="pos-note">Applied to whole order</div>
                  </div>
                  <label className="pos-amount">
                    <span>₦</span>
                    <input
                      type="number"
                      min={0}
                      className="input-field"
                      aria-label="Global Discount"
                      placeholder="0"
                      value={amountText(state.globalDiscount)}
                      onChange={(e) => patch({ globalDiscount: e.target.value })}
                    />
                  </label>
                </div>
              )}
            </div>
          )}

          <div className="pos-pay-methods" role="group" aria-label="Payment method">
            {PAYMENT_KEYS.map((key) => (
              <button
                type="button"
                key={key}
                className={state.paymentMethod === key ? 'pos-pay-btn active' : 'pos-pay-btn'}
                aria-pressed={state.paymentMethod === key}
                onClick={() => patch({ paymentMethod: key })}
              >
                {key}
              </button>
            ))}
          </div>
          {state.paymentMethod === 'SPLIT' && (
            <div className="pos-split">
              <label>
                <span>Cash</span>
                <input
                  type="number"
                  min={0}
                  className="input-field"
                  aria-label="Cash"
                  placeholder="0"
                  value={amountText(state.splitCash)}
                  onChange={(e) => patch({ splitCash: e.target.value })}
                />
              </label>
              <label>
                <span>Bank</span>
                <input
                  type="number"
                  min={0}
                  className="input-field"
                  aria-label="Bank"
                  placeholder="0"
                  value={amountText(state.splitBank)}
                  onChange={(e) => patch({ splitBank: e.target.value })}
                />
              </label>
            </div>
          )}
          {state.paymentMethod === 'PARTIAL' && (
            <div className="pos-partial">
              <label>
                <span>Amount received now</span>
                <input
                  type="number"
                  min={0}
                  className="input-field"
                  aria-label="Amount received now"
                  placeholder="0"
                  value={amountText(state.amountReceived)}
                  onChange={(e) => patch({ amountReceived: e.target.value })}
                />
              </label>
              <div className="pos-note">
                Balance owed: {formatNaira(balanceOwed(transactionOf(state)))}
              </div>
            </div>
          )}
          {state.paymentMethod === 'DEBT' && (
            <div className="pos-note pos-debt-note">
              Full amount ({formatNaira(totals.totalToPay)}) will be recorded as customer debt.
            </div>
          )}

          {state.paymentMethod === 'CASH' && (
            <div className="pos-cash">
              <label className="pos-cash-field">
                <span>Cash received</span>
                <input
                  ref={cashField}
                  inputMode="decimal"
                  className="input-field"
                  aria-label="Cash received"
                  placeholder="Optional"
                  title="↑ ↓ step through round amounts; Enter checks out"
                  value={state.cashReceived}
                  onChange={(e) => patch({ cashReceived: e.target.value })}
                  onKeyDown={(e) => {
                    if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
                      e.preventDefault();
                      const direction = e.key === 'ArrowUp' ? 1 : -1;
                      patch({
                        cashReceived: stepTender(
                          totals.totalToPayKobo,
                          latest.current.cashReceived,
                          direction,
                        ),
                      });
                    } else if (e.key === 'Enter') {
                      e.preventDefault();
                      void checkout(latest.current);
                    } else if (e.key === 'Escape') {
                      focusBarcode();
                    }
                  }}
                />
              </label>
              <div
                className={cash.kind === 'short' ? 'pos-change pos-change--short' : 'pos-change'}
                aria-live="polite"
              >
                {cash.kind === 'change' && (
                  <>
                    <span>Change due</span>
                    <span data-testid="change-due">{formatNaira(cash.changeKobo / 100)}</span>
                  </>
                )}
                {cash.kind === 'short' && (
                  <>
                    <span>Short by</span>
                    <span>{formatNaira(cash.shortKobo / 100)}</span>
                  </>
                )}
              </div>
            </div>
          )}
        </div>

        {/* Outside the footer's scrolling: the total and the button never scroll away. */}
        <div className="pos-cart-bottom">
          <div className="pos-total">
            <span>Total to Pay</span>
            <span data-testid="total-to-pay">{formatNaira(totals.totalToPay)}</span>
          </div>
          <div className="pos-actions">
            <button
              type="button"
              className="btn btn-secondary pos-draft-btn"
              disabled={emptyCart || state.submitting}
              onClick={saveDraft}
            >
              Save as Draft
            </button>
            <button
              type="button"
              className="pos-checkout-btn"
              disabled={emptyCart || state.submitting}
              onClick={() => void checkout(latest.current)}
            >
              {state.submitting ? 'PROCESSING…' : 'CHECKOUT & PRINT'}
            </button>
          </div>
        </div>
      </aside>

      <DraftsDialog
        open={draftsOpen}
        drafts={drafts}
        onClose={() => setDraftsOpen(false)}
        onDelete={(draft) => {
          usePosDraftsStore.getState().removeDraft(draft.id);
          toast.success(DRAFT_DELETED_TEXT);
        }}
        onContinue={(draft) => {
          loadDraft(draft);
          toast.info(DRAFT_LOADED_TEXT);
        }}
        onSaveAndPrint={(draft) => void checkout(loadDraft(draft))}
      />

      <Modal
        open={confirmingNewSale}
        onClose={() => setConfirmingNewSale(false)}
        title="Start a new sale?"
        width={380}
        footer={
          <>
            <button
              type="button"
              className="btn btn-secondary"
              onClick={() => setConfirmingNewSale(false)}
            >
              Keep the cart
            </button>
            <button type="button" className="btn btn-danger" autoFocus onClick={startNewSale}>
              Clear the cart
            </button>
          </>
        }
      >
        <p>
          The cart holds {state.cart.length} line(s) worth {formatNaira(totals.totalToPay)}. They
          will be removed.
        </p>
      </Modal>

      <Modal
        open={addingCustomer}
        onClose={() => setAddingCustomer(false)}
        title="Add New Customer"
        width={420}
      >
        <ClientForm
          value={customerForm}
          onChange={setCustomerForm}
          onSubmit={(form) => void saveCustomer(form)}
          onCancel={() => setAddingCustomer(false)}
          submitLabel="Save Customer"
          saving={savingCustomer}
        />
      </Modal>

      {state.receipt && <Receipt sale={state.receipt} onClose={() => patch({ receipt: null })} />}
    </div>
  );
}
