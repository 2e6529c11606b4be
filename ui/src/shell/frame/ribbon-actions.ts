import type { RibbonActionId } from '@/core/modules/feature-module';

// Handlers that pages offer for ribbon buttons, per tab. Pages sit below the
// shell and cannot import it, so they receive `setRibbonAction` as a prop.
const handlers = new Map<string, Map<RibbonActionId, () => void>>();

export function setRibbonAction(
  tabId: string,
  action: RibbonActionId,
  handler: (() => void) | null,
): void {
  let forTab = handlers.get(tabId);
  if (handler) {
    if (!forTab) handlers.set(tabId, (forTab = new Map()));
    forTab.set(action, handler);
  } else if (forTab) {
    forTab.delete(action);
    if (forTab.size === 0) handlers.delete(tabId);
  }
}

export function clearRibbonActions(tabId: string): void {
  handlers.delete(tabId);
}

/** Runs the tab's handler for the action; false when the page offers none. */
export function runRibbonAction(tabId: string, action: RibbonActionId): boolean {
  const handler = handlers.get(tabId)?.get(action);
  if (!handler) return false;
  handler();
  return true;
}
