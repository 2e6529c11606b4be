import type { ComponentType } from 'react';
import type { IconName } from '@/core/ui/icons';
import type { Sale } from '@/core/records/sales/sale';
import type { User } from '@/core/session/user';

// What a feature folder says about itself. The shell, the access rules and
// the offline layer read these descriptions instead of naming features, so a
// new screen is its own folder plus one registration line.

export type TabParams = Record<string, unknown>;

export interface OpenTabOptions {
  title?: string;
  params?: TabParams;
}

/** Actions of the ribbon that a page may carry out itself. */
export type RibbonActionId = 'add_item' | 'new_sale';

/**
 * What every workspace page receives. Pages may declare only the members
 * they use in their own props type; these are matched structurally.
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
  /** Fixed extra props of the page entry, e.g. the settings section to open on. */
  [extra: string]: unknown;
}

export type PageModule = { default: ComponentType<WorkspacePageProps> };

export type RoleGate = 'dashboard' | 'owner';

/** The rail's menus: the standard one, the fashion one, and the owners' block under either. */
export type NavMenuId = 'standard' | 'fashion' | 'management';

/**
 * Where a page's entry sits in a menu. `group` names one of the rail's
 * groups (the shell's nav layout); without it the entry is a top-level row
 * and needs an icon. Entries are drawn by `order`, groups and captions included.
 */
export interface NavSlot {
  menu: NavMenuId;
  label: string;
  order: number;
  group?: string;
  icon?: IconName;
}

/** What a ribbon button may do besides its own work. */
export interface RibbonContext {
  tabId: string;
  openTab: (id: string) => void;
  /** Runs the page's own handler for the action; false when the page offers none. */
  runPageAction: (action: RibbonActionId) => boolean;
  /** The "coming soon" notice of buttons that do nothing yet. */
  comingSoon: () => void;
  /** Reloads every cached collection from the service. */
  refresh: () => void;
}

export interface RibbonButton {
  label: string;
  icon: ComponentType<{ size?: number; 'aria-hidden'?: boolean | 'true' }>;
  run: (context: RibbonContext) => void;
}

export interface RibbonGroup {
  caption: string;
  buttons: readonly RibbonButton[];
}

export interface PageContribution {
  id: string;
  /** The tab title when a tab is opened without one; missing titles show the id. */
  title?: string;
  /** The permission key needed to see the page and its navigation entries. */
  permission?: string;
  /** Role gate inside the permission gate. */
  gate?: RoleGate;
  /** Loads the page on first use; absent while the page is not built (the work-in-progress panel). */
  load?: () => Promise<PageModule>;
  /** Fixed props handed to the page in addition to the workspace props. */
  props?: Record<string, unknown>;
  nav?: readonly NavSlot[];
  /** The ribbon while this page's tab is active; pages without one get the general ribbon. */
  ribbon?: readonly RibbonGroup[];
  /** The first tab of a new workspace (at most one page says so). */
  home?: boolean;
  /** Where users who do not keep the home tab land, per business kind. */
  landingFor?: readonly ('standard' | 'fashion')[];
  /** The landing tab's title when it differs from `title`. */
  landingTitle?: string;
  /** Opened by a click on the signed-in user's name (owners only). */
  fromProfile?: boolean;
}

/** Tabs whose id is a prefix plus a record id. */
export interface DetailPageContribution {
  prefix: string;
  /** The page id whose permission also guards this detail page. */
  permissionOf?: string;
  gate?: RoleGate;
  load?: () => Promise<PageModule>;
  props?: Record<string, unknown>;
}

/** Entries that open a page: the command palette, the quick-action menu, the toolbar buttons. */
export interface PaletteEntry {
  id: string;
  label: string;
  icon: IconName;
  group: 'Navigation' | 'Actions';
  /** Shown only; no key is bound to it. */
  shortcut?: string;
  opens: string;
  order: number;
}

export interface QuickAction {
  label: string;
  icon: IconName;
  opens: string;
  order: number;
}

export interface ToolbarButton {
  label: string;
  /** The primary button is drawn filled. */
  primary?: boolean;
  opens: string;
  order: number;
}

/**
 * A kind of write the outbox keeps while the service cannot be reached. A queued
 * `create` shows as a provisional row first in its list, `delete` hides the
 * row it names, and the operations listed in `replacesRow` lay their display
 * snapshot over the row they name.
 */
export interface OfflineWriteKind {
  kind: string;
  replacesRow: readonly string[];
  /** Counted apart in the status bar's pending line under this label ("2 Inventory"). */
  statusLabel?: string;
  /**
   * How its notices speak of a queued write: as a sale (counted as sales,
   * "A queued sale (PENDING-…)…") or, by default, as a change.
   */
  speaks?: 'sale' | 'change';
}

/** A collection of the desktop's document store. */
export interface DocumentCollection {
  name: string;
  /** The service endpoint without the leading slash, when it differs from the name. */
  endpoint?: string;
  /** Read back from the service by a full sync, in this order; absent means never read back. */
  readBackOrder?: number;
  /** Read back only for users this allows. */
  readBackFor?: (user: User | null | undefined) => boolean;
}

/** A cart parked at the checkout, as far as other screens read it. */
export interface ParkedCart {
  id: string;
  label?: string;
  /** ISO time. */
  createdAt?: string;
  cart?: readonly { sellingPrice?: unknown; quantity?: unknown; discount?: unknown }[];
}

/** Views one feature lends to others' screens, by name. */
export interface SharedViews {
  /** One sale as a customer receipt over the whole window. */
  receipt: ComponentType<{
    sale: Sale | null | undefined;
    onClose: () => void;
    print?: () => void;
  }>;
  /** A hook: the carts parked at the checkout, newest first, following the store live. */
  parkedCarts: () => readonly ParkedCart[];
  /** The staff permission matrix, drawn as a section of another page. */
  staffPermissions: ComponentType;
}

export interface FeatureModule {
  /** The folder's name, for messages. */
  id: string;
  pages?: readonly PageContribution[];
  details?: readonly DetailPageContribution[];
  palette?: readonly PaletteEntry[];
  quickActions?: readonly QuickAction[];
  toolbar?: readonly ToolbarButton[];
  offlineWrites?: readonly OfflineWriteKind[];
  documents?: readonly DocumentCollection[];
  /** The keys (or key prefixes, ending in a separator) of the feature's cached lists; no two features may share one. */
  cacheKeys?: readonly string[];
  views?: Partial<SharedViews>;
}
