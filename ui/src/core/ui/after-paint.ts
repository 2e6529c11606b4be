// Work that what is on screen does not need (measuring, focusing, reloading)
// is kept out of the way of the frame a change is drawn in.

interface BackgroundScheduler {
  postTask(work: () => void, options: { priority: 'background'; signal: AbortSignal }): unknown;
}

function backgroundScheduler(): BackgroundScheduler | undefined {
  const candidate = (globalThis as { scheduler?: Partial<BackgroundScheduler> }).scheduler;
  return typeof candidate?.postTask === 'function' ? (candidate as BackgroundScheduler) : undefined;
}

/**
 * Runs `work` once the frame that shows the DOM as it is now has been
 * produced (a task queued from an animation-frame callback runs after that
 * frame), behind the tasks already waiting where the browser can rank tasks.
 * Returns the function that cancels it.
 */
export function afterPaint(work: () => void): () => void {
  let cancelled = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const controller = typeof AbortController === 'function' ? new AbortController() : undefined;
  const run = () => {
    if (!cancelled) work();
  };
  const queue = () => {
    const scheduler = backgroundScheduler();
    if (scheduler && controller) {
      // A cancelled task rejects its promise; nobody waits on it.
      void Promise.resolve(
        scheduler.postTask(run, { priority: 'background', signal: controller.signal }),
      ).catch(() => undefined);
    } else {
      timer = setTimeout(run, 0);
    }
  };
  const frame = typeof requestAnimationFrame === 'function' ? requestAnimationFrame(queue) : null;
  if (frame === null) queue();
  return () => {
    cancelled = true;
    if (frame !== null) cancelAnimationFrame(frame);
    clearTimeout(timer);
    controller?.abort();
  };
}
