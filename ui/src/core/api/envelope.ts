// Service answers wrap their result in `data` most of the time, but not always.
// Every reader goes through these two rules so the two shapes read the same.

function isEmpty(value: unknown): boolean {
  if (value === null || value === undefined || value === '') return true;
  if (Array.isArray(value)) return false;
  if (typeof value === 'object') return Object.keys(value as object).length === 0;
  return false;
}

/** The body's non-empty `data` member, else the body itself. */
export function unwrapResult<T = unknown>(body: unknown): T {
  if (body && typeof body === 'object' && !Array.isArray(body)) {
    const data = (body as { data?: unknown }).data;
    if (!isEmpty(data)) return data as T;
  }
  return body as T;
}

/** A list result: the envelope rule, with anything that is not a list read as empty. */
export function unwrapList<T = unknown>(body: unknown): T[] {
  const result = unwrapResult<unknown>(body);
  return Array.isArray(result) ? (result as T[]) : [];
}

/** Reads a record's identifier: `_id`, else `id`. */
export function recordId(record: unknown): string | undefined {
  if (!record || typeof record !== 'object') return typeof record === 'string' ? record : undefined;
  const { _id, id } = record as { _id?: unknown; id?: unknown };
  if (typeof _id === 'string' && _id) return _id;
  if (typeof id === 'string' && id) return id;
  if (typeof _id === 'number') return String(_id);
  if (typeof id === 'number') return String(id);
  return undefined;
}
