// How cache keys of list screens are built. A key names one exact combination
// of filters and page: an offline load finds a snapshot only for the
// combination that was last loaded online, never a neighbouring one. Each
// feature builds its own keys from these and lists them in its module.

export type KeySlot = string | number | null | undefined;

/** An unset filter leaves its slot empty so the separators stay in place. */
function slot(value: KeySlot): string {
  return value === null || value === undefined ? '' : String(value);
}

/** `name:slot:slot:…`, e.g. `inventory:b1::rice:3:50`. */
export function listCacheKey(name: string, ...slots: readonly KeySlot[]): string {
  return [name, ...slots.map(slot)].join(':');
}

/**
 * `name:` + the JSON text of the query with unset members left out. The
 * members come out in `order` whatever order the caller built the object in.
 */
export function queryCacheKey<Q extends object>(
  name: string,
  query: Q,
  order: readonly (keyof Q)[],
): string {
  const ordered: Record<string, unknown> = {};
  for (const member of order) {
    const value = query[member];
    if (value !== undefined && value !== null && value !== '') ordered[String(member)] = value;
  }
  return `${name}:${JSON.stringify(ordered)}`;
}
