import { useEffect, useMemo, useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import { FormActions, FormInput, MoneyInput, NoteInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { loadCachedList } from '@/offline/cache/cached-list';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { createOrder, fashionPaths, getCustomers } from '../api/fashion-service';
import { FASHION_CACHE_KEYS } from '../lib/cache-keys';
import type { FashionClient } from '../lib/fashion-types';
import { FASHION_WRITES } from '../lib/fashion-writes';
import {
  BLANK_ORDER_FORM,
  checkNewOrder,
  CREATE_ORDER,
  matchingClients,
  queuedOrderCard,
  type NewOrderForm,
} from '../lib/pipeline';

const SAVE_FAILED_TEXT = 'Failed to create order.';

export interface NewOrderDialogProps {
  onClose: () => void;
  /** After the order was sent (`pending` false) or queued for later. */
  onSaved: (pending: boolean) => void;
}

function clientOption(client: FashionClient): string {
  const contact = client.phone || client.email;
  return contact ? `${client.name} (${contact})` : client.name;
}

/** Takes a new tailoring order; it starts at "Order Received". */
export function NewOrderDialog({ onClose, onSaved }: NewOrderDialogProps) {
  const [clients, setClients] = useState<FashionClient[]>([]);
  const [clientSearch, setClientSearch] = useState('');
  const [form, setForm] = useState<NewOrderForm>({ ...BLANK_ORDER_FORM });
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let live = true;
    void loadCachedList<FashionClient>(FASHION_CACHE_KEYS.customers, () =>
      getCustomers({ search: '' }),
    ).then((result) => {
      if (live && result.source !== 'none') setClients(result.data);
    });
    return () => {
      live = false;
    };
  }, []);

  const chosen = clients.find((c) => recordId(c) === form.customerId);
  const options = useMemo(() => {
    const found = matchingClients(clients, clientSearch);
    return chosen && !found.includes(chosen) ? [chosen, ...found] : found;
  }, [clients, clientSearch, chosen]);

  const setField = (field: keyof NewOrderForm, value: string) =>
    setForm((f) => ({ ...f, [field]: value }));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const checked = checkNewOrder(form);
    if (checked.error !== undefined) {
      setError(checked.error);
      return;
    }
    const { body } = checked;
    setError('');
    setSaving(true);
    try {
      const result = await mutationQueue.run(
        {
          feature: FASHION_WRITES,
          operation: CREATE_ORDER,
          method: 'POST',
          path: fashionPaths.orders,
          payload: body,
          displaySnapshot: { ...queuedOrderCard(body, chosen, Date.now()) },
        },
        (key) => createOrder(body, key),
      );
      if (!result.pending) toast.success('Order created.');
      onSaved(result.pending);
    } catch (err) {
      console.error('[fashion] new order failed:', err);
      setError(errorMessage(err, SAVE_FAILED_TEXT));
      setSaving(false);
    }
  };

  return (
    <Modal open onClose={onClose} title="New Order" width={460}>
      <form className="tailor-form" onSubmit={(e) => void submit(e)}>
        <input
          className="input-field"
          type="search"
          placeholder="Search clients..."
          aria-label="Search clients"
          value={clientSearch}
          onChange={(e) => setClientSearch(e.target.value)}
        />
        <select
          className="select-field"
          name="customerId"
          aria-label="Client"
          value={form.customerId}
          onChange={(e) => setField('customerId', e.target.value)}
        >
          <option value="">Select Client</option>
          {options.map((c) => (
            <option key={recordId(c)} value={recordId(c)}>
              {clientOption(c)}
            </option>
          ))}
        </select>
        <NoteInput
          name="description"
          label="Description"
          value={form.description}
          onValue={(v) => setField('description', v)}
        />
        <MoneyInput
          label="Agreed Amount (₦)"
          name="totalAmount"
          min="0"
          value={form.totalAmount}
          onValue={(v) => setField('totalAmount', v)}
        />
        <MoneyInput
          label="Deposit (₦)"
          name="deposit"
          min="0"
          value={form.deposit}
          onValue={(v) => setField('deposit', v)}
        />
        <label className="tailor-field">
          <span>Due Date</span>
          <FormInput
            label="Due Date"
            type="date"
            name="dueDate"
            value={form.dueDate}
            onValue={(v) => setField('dueDate', v)}
          />
        </label>
        {error && (
          <div className="tailor-form-error" role="alert">
            {error}
          </div>
        )}
        <FormActions onCancel={onClose} saving={saving} submitLabel="Save Order" />
      </form>
    </Modal>
  );
}
