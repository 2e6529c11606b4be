import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { businessToday } from '@/core/business-day';
import { toast } from '@/core/notify/toast-store';
import { FormActions, FormInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { createCustomer, fashionPaths, updateCustomer } from '../api/fashion-service';
import type { ClientBody, FashionClient, NewClientBody } from '../lib/fashion-types';
import { FASHION_WRITES } from '../lib/fashion-writes';
import {
  checkMeasurementForm,
  CLIENT_NAME_REQUIRED,
  clientFormOf,
  hasMeasurementRows,
  newMeasurementForm,
  type ClientForm,
  type MeasurementForm,
} from '../lib/measurements';
import { MeasurementsEditor } from './measurements-editor';

const SAVE_FAILED_TEXT = 'Failed to save client.';

export interface ClientDialogProps {
  /** The client being edited, or null to add one. */
  client: FashionClient | null;
  /** Whether a first set of measurements may be taken with a new client. */
  canMeasure: boolean;
  onClose: () => void;
  /** After the write was sent (`pending` false) or queued; `saved` is the service's answer. */
  onSaved: (pending: boolean, saved?: FashionClient) => void;
}

function clientBody(form: ClientForm): ClientBody {
  return { name: form.name.trim(), phone: form.phone.trim(), email: form.email.trim() };
}

/** The record inside an answer, which may come wrapped in `data`. */
function answerRecord(answer: unknown): FashionClient | undefined {
  if (!answer || typeof answer !== 'object') return undefined;
  const data = (answer as { data?: unknown }).data;
  const record = data && typeof data === 'object' ? data : answer;
  return typeof (record as FashionClient).name === 'string' ? (record as FashionClient) : undefined;
}

/** Adds a client (with a first set of measurements when any are filled in) or edits one. */
export function ClientDialog({ client, canMeasure, onClose, onSaved }: ClientDialogProps) {
  const editingId = client ? recordId(client) : undefined;
  const [form, setForm] = useState<ClientForm>(() => clientFormOf(client));
  const [measurements, setMeasurements] = useState<MeasurementForm>(() =>
    newMeasurementForm(businessToday()),
  );
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);

  const setField = (field: keyof ClientForm, value: string) =>
    setForm((f) => ({ ...f, [field]: value }));

  /** The body to send, or the first thing wrong with the form. */
  const build = (): { body: NewClientBody } | { error: string } => {
    const body: NewClientBody = clientBody(form);
    if (!body.name) return { error: CLIENT_NAME_REQUIRED };
    if (!editingId && canMeasure && hasMeasurementRows(measurements)) {
      const checked = checkMeasurementForm(measurements);
      if (checked.error !== undefined) return { error: checked.error };
      body.measurements = checked.body;
    }
    return { body };
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const built = build();
    if ('error' in built) {
      setError(built.error);
      return;
    }
    const { body } = built;
    setError('');
    setSaving(true);
    try {
      const result = editingId
        ? await mutationQueue.run(
            {
              feature: FASHION_WRITES,
              operation: 'update_client',
              method: 'PATCH',
              path: fashionPaths.customer(editingId),
              payload: body,
              entityId: editingId,
              displaySnapshot: { ...body, _id: editingId },
            },
            (key) => updateCustomer(editingId, body, key),
          )
        : await mutationQueue.run(
            {
              feature: FASHION_WRITES,
              operation: 'create_client',
              method: 'POST',
              path: fashionPaths.customers,
              payload: body,
              displaySnapshot: { ...body },
            },
            (key) => createCustomer(body, key),
          );
      if (result.pending) {
        onSaved(true);
        return;
      }
      toast.success(editingId ? 'Client updated.' : 'Client added.');
      onSaved(false, answerRecord(result.data));
    } catch (err) {
      console.error('[fashion] client save failed:', err);
      setError(errorMessage(err, SAVE_FAILED_TEXT));
      setSaving(false);
    }
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={editingId ? 'Edit Client' : 'Add Client'}
      width={editingId || !canMeasure ? 420 : 520}
    >
      <form className="tailor-form" onSubmit={(e) => void submit(e)}>
        <FormInput
          label="Name"
          name="name"
          value={form.name}
          onValue={(v) => setField('name', v)}
        />
        <FormInput
          label="Phone"
          name="phone"
          type="tel"
          value={form.phone}
          onValue={(v) => setField('phone', v)}
        />
        <FormInput
          label="Email"
          name="email"
          type="email"
          value={form.email}
          onValue={(v) => setField('email', v)}
        />
        {!editingId && canMeasure && (
          <fieldset className="tailor-fieldset">
            <legend>Measurements (optional)</legend>
            <MeasurementsEditor form={measurements} onChange={setMeasurements} />
          </fieldset>
        )}
        {error && (
          <div className="tailor-form-error" role="alert">
            {error}
          </div>
        )}
        <FormActions onCancel={onClose} saving={saving} submitLabel="Save Client" />
      </form>
    </Modal>
  );
}
