import { useEffect, useState, type ComponentType } from 'react';

/** A view whose code is fetched on first use (or earlier, through `preload`). */
export type DeferredView<P extends object> = ComponentType<P> & {
  /** Fetches the view's code; resolves once it can be drawn at once. */
  preload: () => Promise<void>;
};

/**
 * A view that stays out of the first load. Unlike `React.lazy` it never
 * suspends: until its code has arrived it draws nothing, then redraws itself,
 * so no Suspense boundary above it (the whole workspace's) flashes its
 * fallback. Once preloaded it draws in the same render as anything else.
 */
export function deferredView<P extends object>(
  load: () => Promise<ComponentType<P>>,
): DeferredView<P> {
  let View: ComponentType<P> | undefined;
  let pending: Promise<void> | undefined;
  const preload = () =>
    (pending ??= load().then(
      (loaded) => {
        View = loaded;
      },
      (err: unknown) => {
        // A failed fetch may be tried again on the next use.
        pending = undefined;
        throw err;
      },
    ));

  function Deferred(props: P) {
    const [, setArrived] = useState(View !== undefined);
    useEffect(() => {
      if (View) return undefined;
      let mounted = true;
      preload().then(
        () => mounted && setArrived(true),
        (err: unknown) => console.error('[deferredView] load failed:', err),
      );
      return () => {
        mounted = false;
      };
    }, []);
    return View ? <View {...props} /> : null;
  }
  return Object.assign(Deferred, { preload });
}

/** True for a view made by `deferredView`. */
export function isDeferredView(view: unknown): view is DeferredView<object> {
  return (
    typeof view === 'function' && typeof (view as { preload?: unknown }).preload === 'function'
  );
}
