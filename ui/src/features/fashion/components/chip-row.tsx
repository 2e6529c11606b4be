export interface Chip<K extends string = string> {
  key: K;
  label: string;
}

/** A row of filter chips, the chosen one filled; the first chip is "all". */
export function ChipRow<K extends string>({
  label,
  chips,
  chosen,
  onChoose,
}: {
  label: string;
  chips: readonly Chip<K>[];
  chosen: K;
  onChoose: (key: K) => void;
}) {
  return (
    <div className="fashion-chips" role="group" aria-label={label}>
      {chips.map((chip) => (
        <button
          key={chip.key}
          type="button"
          className={chip.key === chosen ? 'fashion-chip active' : 'fashion-chip'}
          aria-pressed={chip.key === chosen}
          onClick={() => onChoose(chip.key)}
        >
          {chip.label}
        </button>
      ))}
    </div>
  );
}
