import type { Plugin } from 'vite';

/**
 * index.html holds the "Loading…" panel as plain markup. Started the usual
 * way, the program's script is parsed and run before the web view draws
 * anything, so the window stays empty for that long. This build step turns
 * the entry's script tag into a preload (the file is fetched at once, as
 * before) and a one-line starter that imports it after the first frame, so
 * the panel is on screen while the program starts.
 */
export function startAfterFirstFrame(): Plugin {
  return {
    name: 'mercavolt:start-after-first-frame',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        const entry = /<script type="module" crossorigin src="([^"]+)"><\/script>/;
        const found = entry.exec(html);
        if (!found) throw new Error('index.html: no entry script to start after the first frame');
        const src = found[1];
        // A web view that is not drawn (a window started hidden or
        // minimised) gets no frames; the timer starts the program anyway.
        // Importing twice runs the program once.
        const start = `import(${JSON.stringify(src)})`;
        return html.replace(
          entry,
          `<link rel="modulepreload" crossorigin href="${src}">\n` +
            `    <script type="module">requestAnimationFrame(() => setTimeout(() => ${start})); setTimeout(() => ${start}, 100);</script>`,
        );
      },
    },
  };
}
