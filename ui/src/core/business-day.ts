// The business's calendar day. The shops keep Lagos time (UTC+1 all year, no
// daylight saving), so a day starts at 23:00 UTC of the day before, as the
// service's figures count it.

const LAGOS_OFFSET_MS = 60 * 60 * 1000;

/** The business's day (YYYY-MM-DD) at `now`. Forms ask for it each time they open. */
export function businessToday(now: Date = new Date()): string {
  return new Date(now.getTime() + LAGOS_OFFSET_MS).toISOString().slice(0, 10);
}
