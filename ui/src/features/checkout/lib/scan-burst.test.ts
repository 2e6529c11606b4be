import { describe, expect, it } from 'vitest';
import { recentStrokes, scannedCode, type KeyStroke } from './scan-burst';

/** The characters of `text`, the first at `from`, then one every `gaps[i]` (the last gap repeats). */
function typed(text: string, from: number, gaps: number[]): KeyStroke[] {
  let at = from;
  return [...text].map((key, i) => {
    if (i > 0) at += gaps[Math.min(i - 1, gaps.length - 1)]!;
    return { key, at };
  });
}

function endAt(strokes: KeyStroke[], gap: number): number {
  return (strokes[strokes.length - 1]?.at ?? 0) + gap;
}

describe('scannedCode', () => {
  it.each([
    // who, text, gaps between characters, gap before Enter, expected
    ['a scanner at 8 ms a character', '6151234567890', [8], 8, '6151234567890'],
    ['a slow scanner at the limit', '40012345', [50], 50, '40012345'],
    ['a scanner with letters in the code', 'RICE-50KG', [5], 12, 'RICE-50KG'],
    ['a person typing a code', '6151234567890', [140], 160, null],
    ['a fast typist', '1234', [70], 90, null],
    ['a person who pauses before Enter', '6151234567890', [8], 400, null],
    ['a burst too short to be a code', '12', [5], 5, null],
    ['a scanner that stalls in the middle', '61512345', [5, 5, 5, 200, 5], 5, '2345'],
  ])('%s', (_who, text, gaps, enterGap, expected) => {
    const strokes = typed(text, 1000, gaps);
    expect(scannedCode(strokes, endAt(strokes, enterGap))).toBe(expected);
  });

  it('leaves out a key pressed seconds before the scan', () => {
    const strokes = [{ key: 'x', at: 0 }, ...typed('5901234', 3000, [10])];
    expect(scannedCode(strokes, endAt(strokes, 10))).toBe('5901234');
  });

  it('finds nothing in no strokes', () => {
    expect(scannedCode([], 100)).toBeNull();
  });
});

describe('recentStrokes', () => {
  it.each([
    ['within the gap', 30, 2],
    ['after the gap', 51, 0],
  ])('keeps the run %s', (_when, later, kept) => {
    const strokes = typed('ab', 0, [10]);
    expect(recentStrokes(strokes, 10 + later)).toHaveLength(kept);
  });
});
