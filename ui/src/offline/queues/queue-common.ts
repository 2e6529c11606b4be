/**
 * The next free `<prefix><ms>` id: the current epoch milliseconds, moved on
 * past any id already taken, so two writes queued within one millisecond
 * still get ids of their own.
 */
export function nextTimestampId(prefix: string, taken: Iterable<string>): string {
  let ms = Date.now();
  const used = new Set(taken);
  while (used.has(`${prefix}${ms}`)) ms += 1;
  return `${prefix}${ms}`;
}

export const NO_ROOM_SALE_TEXT =
  'No connection, and no room left on this computer to keep the sale.';
export const NO_ROOM_CHANGE_TEXT =
  'No connection, and no room left on this computer to keep the change.';
