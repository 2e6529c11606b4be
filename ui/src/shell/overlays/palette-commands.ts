import type { PaletteEntry } from '@/core/modules/feature-module';
import { ordered } from '@/core/modules/registry';

export type PaletteCommand = PaletteEntry;

// Not filtered by the access rules: a command for a page the user may not
// open still opens its tab, which then shows the restricted panel.
/** The commands the registered features offer, in their declared order. */
function paletteCommands(): PaletteCommand[] {
  return ordered('palette');
}

/** Commands whose label or group contains the query, ignoring case, in table order. */
export function filterCommands(
  query: string,
  commands: readonly PaletteCommand[] = paletteCommands(),
): PaletteCommand[] {
  if (query === '') return [...commands];
  const q = query.toLowerCase();
  return commands.filter(
    (c) => c.label.toLowerCase().includes(q) || c.group.toLowerCase().includes(q),
  );
}

/** The selection after an arrow key: one step, held at both ends of the list. */
export function moveSelection(index: number, count: number, step: 1 | -1): number {
  if (count === 0) return 0;
  return Math.min(Math.max(index + step, 0), count - 1);
}
