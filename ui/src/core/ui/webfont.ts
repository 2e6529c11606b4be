// Inter is fetched after the first screen has been painted, never before:
// until then the text is drawn in the metric-matched fallback face (see
// styles/fonts.css), which keeps every line where Inter will put it.

/**
 * The weights the stylesheet uses (their Latin files; the extended ones, with
 * the naira sign, still come when such a character is first shown).
 */
const FACES = [300, 400, 500, 600, 700, 800].map((weight) => `${weight} 16px Inter`);

let started = false;

/** Runs `then` once the frame after the next one has been produced. */
function afterTwoFrames(then: () => void): void {
  const frame = (next: () => void) => requestAnimationFrame(() => setTimeout(next, 0));
  frame(() => frame(then));
}

/**
 * Loads Inter's files and then lets the stylesheet name it, so the text swaps
 * face once, with every weight in hand. Called when the first real screen
 * (the sign-in screen or the workspace) has been committed; later calls do
 * nothing. Should a file fail to load, Inter is named anyway and the web view
 * fetches what it still lacks as text asks for it.
 */
export function loadWebfontAfterPaint(): void {
  if (started || typeof document === 'undefined' || !document.fonts) return;
  started = true;
  afterTwoFrames(() => {
    const name = () => document.documentElement.setAttribute('data-webfont', 'inter');
    Promise.all(FACES.map((face) => document.fonts.load(face))).then(name, name);
  });
}
