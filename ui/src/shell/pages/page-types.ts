import type { ComponentType } from 'react';
import type { OpenTabOptions, TabParams } from '../workspace/workspace-store';

/** Actions of the ribbon that a page may carry out itself. */
export type RibbonActionId = 'add_item';

/**
 * What every workspace page receives. Features do not import the shell, so
 * pages declare the members they use in their own props type; these are
 * matched structurally.
 */
export interface WorkspacePageProps {
  /** The tab's id (a page id, or prefix + record id for detail tabs). */
  tabId: string;
  /** The params the tab was opened with (empty when none). */
  params: TabParams;
  /** True while this tab is the one shown; hidden tabs stay mounted. */
  isActive: boolean;
  openTab: (id: string, options?: OpenTabOptions) => void;
  closeTab: (id: string) => void;
  /**
   * Offers (or with null withdraws) the page's own handler for a ribbon
   * button; the ribbon does nothing for that button while none is offered.
   */
  setRibbonAction: (action: RibbonActionId, handler: (() => void) | null) => void;
  /** The dark theme flag and its switch (the settings page's Appearance section). */
  theme: boolean;
  toggleTheme: () => void;
  /** Fixed extra props of the registry entry, e.g. the settings section to open on. */
  [extra: string]: unknown;
}

export type PageModule = { default: ComponentType<WorkspacePageProps> };

export type RoleGate = 'dashboard' | 'owner';

export interface PageEntry {
  /** Loads the page on first use; absent while the page is not built yet. */
  load?: () => Promise<PageModule>;
  /** Role gate inside the permission gate. */
  gate?: RoleGate;
  /** Fixed props handed to the page in addition to the workspace props. */
  props?: Record<string, unknown>;
}

export interface DetailEntry extends PageEntry {
  prefix: string;
  /** The page id whose permission gate also guards this detail page. */
  permissionOf?: string;
}
