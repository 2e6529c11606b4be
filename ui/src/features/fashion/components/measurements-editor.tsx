import { Trash2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { businessToday } from '@/core/business-day';
import { toast } from '@/core/notify/toast-store';
import { FormActions, FormInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { createMeasurements, fashionPaths, updateMeasurements } from '../api/fashion-service';
import type { MeasurementRecord, MeasurementUnit } from '../lib/fashion-types';
import { FASHION_WRITES } from '../lib/fashion-writes';
import {
  BLANK_MEASUREMENT_ROW,
  checkMeasurementForm,
  measurementFormOf,
  newMeasurementForm,
  type MeasurementForm,
  type MeasurementRow,
} from '../lib/measurements';

export interface MeasurementsEditorProps {
  form: MeasurementForm;
  onChange: (form: MeasurementForm) => void;
}

/** A named set of measurements: its name, unit, the day taken and one row per figure. */
export function MeasurementsEditor({ form, onChange }: MeasurementsEditorProps) {
  const setRow = (index: number, row: MeasurementRow) =>
    onChange({ ...form, rows: form.rows.map((r, i) => (i === index ? row : r)) });
  return (
    <div className="tailor-editor">
      <div className="tailor-editor-head">
        <FormInput
          label="Set Name"
          name="setName"
          placeholder="Set name (e.g. Kaftan)"
          value={form.name}
          onValue={(name) => onChange({ ...form, name })}
        />
        <select
          className="select-field"
          name="unit"
          aria-label="Unit"
          value={form.unit}
          onChange={(e) => onChange({ ...form, unit: e.target.value as MeasurementUnit })}
        >
          <option value="in">Inches (in)</option>
          <option value="cm">Centimetres (cm)</option>
        </select>
        <label className="tailor-field">
          <span>Date Taken</span>
          <FormInput
            label="Date Taken"
            type="date"
            name="takenOn"
            max={businessToday()}
            value={form.takenOn}
            onValue={(takenOn) => onChange({ ...form, takenOn })}
          />
        </label>
      </div>
      {form.rows.map((row, i) => (
        <div key={i} className="tailor-editor-row">
          <FormInput
            label={`Measurement ${i + 1} name`}
            placeholder="Measurement (e.g. Chest)"
            value={row.name}
            onValue={(name) => setRow(i, { ...row, name })}
          />
          <FormInput
            label={`Measurement ${i + 1} value`}
            placeholder="Value"
            type="number"
            step="any"
            min="0"
            value={row.value}
            onValue={(value) => setRow(i, { ...row, value })}
          />
          <button
            type="button"
            className="btn btn-sm btn-secondary"
            aria-label={`Remove measurement ${i + 1}`}
            onClick={() => onChange({ ...form, rows: form.rows.filter((_, j) => j !== i) })}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </div>
      ))}
      <button
        type="button"
        className="btn btn-sm btn-secondary tailor-editor-add"
        onClick={() => onChange({ ...form, rows: [...form.rows, { ...BLANK_MEASUREMENT_ROW }] })}
      >
        Add Measurement
      </button>
    </div>
  );
}

const SAVE_FAILED_TEXT = 'Failed to save measurements.';

export interface MeasurementsDialogProps {
  customerId: string;
  /** The record being edited, or null to add a new set. */
  record: MeasurementRecord | null;
  onClose: () => void;
  onSaved: (pending: boolean) => void;
}

/** Adds a set of measurements to a client, or edits the one shown. */
export function MeasurementsDialog({
  customerId,
  record,
  onClose,
  onSaved,
}: MeasurementsDialogProps) {
  const editingId = record ? recordId(record) : undefined;
  const [form, setForm] = useState<MeasurementForm>(() =>
    record ? measurementFormOf(record, businessToday()) : newMeasurementForm(businessToday()),
  );
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const checked = checkMeasurementForm(form);
    if (checked.error !== undefined) {
      setError(checked.error);
      return;
    }
    const { body } = checked;
    setError('');
    setSaving(true);
    try {
      const result = editingId
        ? await mutationQueue.run(
            {
              feature: FASHION_WRITES,
              operation: 'update_measurements',
              method: 'PATCH',
              path: fashionPaths.measurement(editingId),
              payload: body,
              entityId: editingId,
              displaySnapshot: { ...body, _id: editingId, customerId },
            },
            (key) => updateMeasurements(editingId, body, key),
          )
        : await mutationQueue.run(
            {
              feature: FASHION_WRITES,
              operation: 'create_measurements',
              method: 'POST',
              path: fashionPaths.measurements,
              payload: { customerId, ...body },
              displaySnapshot: { customerId, ...body },
            },
            (key) => createMeasurements(customerId, body, key),
          );
      if (!result.pending)
        toast.success(editingId ? 'Measurements updated.' : 'Measurements added.');
      onSaved(result.pending);
    } catch (err) {
      console.error('[fashion] measurements save failed:', err);
      setError(errorMessage(err, SAVE_FAILED_TEXT));
      setSaving(false);
    }
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={editingId ? 'Edit Measurements' : 'Add Measurements'}
      width={520}
    >
      <form className="tailor-form" onSubmit={(e) => void submit(e)}>
        <MeasurementsEditor form={form} onChange={setForm} />
        {error && (
          <div className="tailor-form-error" role="alert">
            {error}
          </div>
        )}
        <FormActions onCancel={onClose} saving={saving} submitLabel="Save Measurements" />
      </form>
    </Modal>
  );
}
