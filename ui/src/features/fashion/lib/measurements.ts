// Clients and their body measurements: how the directory and the tiles read
// them, and the measurement editor's form and checks.

import { presentAmount } from '@/core/money/money';
import type {
  FashionClient,
  MeasurementBody,
  MeasurementRecord,
  MeasurementUnit,
} from './fashion-types';

/** The second line of a client's row: the phone, else the email. */
export function clientContact(client: FashionClient): string {
  return client.phone || client.email || '';
}

/** "around_the_knee" -> "Around The Knee": every underscore a space, each word capitalised. */
export function measurementLabel(key: string): string {
  return key.replace(/_/g, ' ').replace(/(^|\s)(\S)/g, (_, gap: string, c: string) => {
    return gap + c.toUpperCase();
  });
}

/** A figure with its unit: inches unless the record was taken in centimetres. */
export function measurementValueText(value: unknown, unit?: string): string {
  return `${String(value)} ${unit === 'cm' ? 'cm' : 'in'}`;
}

/** A record's measurements in the order they were taken (`values`, else `measurements`). */
export function measurementEntries(record: MeasurementRecord): [string, unknown][] {
  const map = record.values ?? record.measurements;
  return map && typeof map === 'object' ? Object.entries(map) : [];
}

export interface MeasurementRow {
  name: string;
  value: string;
}

export interface MeasurementForm {
  name: string;
  unit: MeasurementUnit;
  takenOn: string;
  rows: MeasurementRow[];
}

export const BLANK_MEASUREMENT_ROW: MeasurementRow = { name: '', value: '' };

export function newMeasurementForm(today: string): MeasurementForm {
  return { name: '', unit: 'in', takenOn: today, rows: [{ ...BLANK_MEASUREMENT_ROW }] };
}

/** The editor opened on a stored record; its names show with spaces for underscores. */
export function measurementFormOf(record: MeasurementRecord, today: string): MeasurementForm {
  const rows = measurementEntries(record).map(([key, value]) => ({
    name: key.replace(/_/g, ' '),
    value: String(value),
  }));
  return {
    name: record.name ?? '',
    unit: record.unit === 'cm' ? 'cm' : 'in',
    takenOn: record.takenOn ?? today,
    rows: rows.length > 0 ? rows : [{ ...BLANK_MEASUREMENT_ROW }],
  };
}

export const MEASUREMENT_ERRORS = {
  setName: 'Enter a name for this set of measurements (e.g. Kaftan).',
  none: 'Add at least one measurement.',
  rowName: 'Every measurement needs a name.',
  notPositive: (label: string) => `${label} must be a positive number.`,
  repeated: (label: string) => `${label} is listed more than once.`,
} as const;

const isBlankRow = (row: MeasurementRow) => !row.name.trim() && !row.value.trim();

/** Whether any measurement row has something typed in it. */
export function hasMeasurementRows(form: MeasurementForm): boolean {
  return form.rows.some((row) => !isBlankRow(row));
}

/** The stored key of a typed name: trimmed, its spaces joined by underscores. */
function measurementKey(name: string): string {
  return name.trim().split(/\s+/).join('_');
}

/**
 * The body of a set of measurements, or the first thing wrong with it. Rows
 * left wholly blank are skipped; names count as repeated whatever their case.
 */
export function checkMeasurementForm(
  form: MeasurementForm,
): { body: MeasurementBody; error?: undefined } | { error: string } {
  const name = form.name.trim();
  if (!name) return { error: MEASUREMENT_ERRORS.setName };
  const rows = form.rows.filter((row) => !isBlankRow(row));
  if (rows.length === 0) return { error: MEASUREMENT_ERRORS.none };
  const values: Record<string, number> = {};
  const seen = new Set<string>();
  for (const row of rows) {
    if (!row.name.trim()) return { error: MEASUREMENT_ERRORS.rowName };
    const key = measurementKey(row.name);
    const label = measurementLabel(key);
    const folded = key.toLowerCase();
    if (seen.has(folded)) return { error: MEASUREMENT_ERRORS.repeated(label) };
    seen.add(folded);
    const value = presentAmount(row.value.trim());
    if (value === undefined || value <= 0) return { error: MEASUREMENT_ERRORS.notPositive(label) };
    values[key] = value;
  }
  return { body: { name, unit: form.unit, takenOn: form.takenOn, values } };
}

export interface ClientForm {
  name: string;
  phone: string;
  email: string;
}

export const CLIENT_NAME_REQUIRED = "Enter the client's name.";

export function clientFormOf(client: FashionClient | null): ClientForm {
  return { name: client?.name ?? '', phone: client?.phone ?? '', email: client?.email ?? '' };
}
