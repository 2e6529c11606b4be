import { PERIOD_MODES, type PeriodInputs, type PeriodMode } from '../lib/period';

export interface PeriodFilterProps {
  value: PeriodInputs;
  onChange: (value: PeriodInputs) => void;
}

/** A mode selector followed by the inputs of the chosen mode. */
export function PeriodFilter({ value, onChange }: PeriodFilterProps) {
  const { mode } = value;
  const inputType = mode === 'month' || mode === 'monthRange' ? 'month' : 'date';
  const twoInputs = mode === 'range' || mode === 'monthRange';
  return (
    <div className="cu-period">
      <select
        className="select-field cu-period-mode"
        aria-label="Period"
        value={mode}
        // A new mode starts with empty inputs: a day does not fit a month field.
        onChange={(e) => onChange({ mode: e.target.value as PeriodMode, from: '', to: '' })}
      >
        {PERIOD_MODES.map((m) => (
          <option key={m.value} value={m.value}>
            {m.label}
          </option>
        ))}
      </select>
      {mode !== 'all' && (
        <input
          className="input-field cu-period-input"
          type={inputType}
          aria-label={twoInputs ? 'From' : inputType === 'month' ? 'Month' : 'Date'}
          value={value.from}
          onChange={(e) => onChange({ ...value, from: e.target.value })}
        />
      )}
      {twoInputs && (
        <>
          <span>to</span>
          <input
            className="input-field cu-period-input"
            type={inputType}
            aria-label="To"
            value={value.to}
            onChange={(e) => onChange({ ...value, to: e.target.value })}
          />
        </>
      )}
    </div>
  );
}
