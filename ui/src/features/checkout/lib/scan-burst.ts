// Telling a barcode scanner from a person at the keyboard. A scanner types
// the whole code within a few milliseconds per character and ends it with
// Enter; a person leaves a tenth of a second or more between keys. The
// checkout uses this for keys that arrive while no text field has the focus
// (after a click on a product, say), so a scan is never taken as Enter on
// whatever button was last pressed.

/** The longest pause between two characters of one scan (and before its Enter). */
export const SCAN_MAX_GAP_MS = 50;
/** Shorter bursts are as likely a fast double key as a barcode. */
export const SCAN_MIN_LENGTH = 4;

export interface KeyStroke {
  /** The character typed. */
  key: string;
  /** When, in milliseconds on any steady clock. */
  at: number;
}

/**
 * The code carried by the strokes ending with an Enter at `enterAt`, or null
 * when they do not look like a scan. Only the run of characters that follows
 * one another without a longer pause counts, so a stray key some seconds
 * before the scan is not glued to the code.
 */
export function scannedCode(strokes: readonly KeyStroke[], enterAt: number): string | null {
  let start = strokes.length;
  let next = enterAt;
  while (start > 0) {
    const stroke = strokes[start - 1]!;
    if (next - stroke.at > SCAN_MAX_GAP_MS || next < stroke.at) break;
    next = stroke.at;
    start -= 1;
  }
  const code = strokes
    .slice(start)
    .map((s) => s.key)
    .join('');
  return code.length >= SCAN_MIN_LENGTH ? code : null;
}

/** Keeps the strokes that can still belong to a scan ending at `now`. */
export function recentStrokes(strokes: readonly KeyStroke[], now: number): KeyStroke[] {
  const last = strokes[strokes.length - 1];
  return last && now - last.at <= SCAN_MAX_GAP_MS ? [...strokes] : [];
}
