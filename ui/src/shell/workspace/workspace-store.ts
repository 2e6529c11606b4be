import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import { keepsDashboardTab } from '@/access/access-rules';
import type { AccessUser } from '@/access/access-user';
import { APP_VERSION } from '@/core/config';
import type { OpenTabOptions, TabParams } from '@/core/modules/feature-module';
import { allPages, pageTitle } from '@/core/modules/registry';

export type { OpenTabOptions, TabParams };

export interface WorkspaceTab {
  id: string;
  title: string;
  params?: TabParams;
}

export interface WorkspaceNotification {
  id: string | number;
  /** "danger", "warning", "success"; anything else is shown as information. */
  type: string;
  /** Icon name from the interface's icon set. */
  icon: string;
  message: string;
  time: string;
  read: boolean;
}

/** The user fields the tab clean-up at sign-in reads. */
export type TabUser = AccessUser & { onboardingBusinessType?: string | null };

export interface WorkspaceState {
  openTabs: WorkspaceTab[];
  activeTabId: string;
  expandedNavGroups: string[];
  theme: boolean;
  /** When the last sync ran (ms since the epoch); shown as a clock time in the status bar. */
  syncStatus: { lastSyncAt: number };
  version: string;
  notifications: WorkspaceNotification[];
  showNotifications: boolean;
  showCommandPalette: boolean;
  showFab: boolean;

  openTab: (id: string, options?: OpenTabOptions) => void;
  closeTab: (id: string) => void;
  setActiveTab: (id: string) => void;
  sanitizeTabsForUser: (user: TabUser | null | undefined) => void;
  toggleNavGroup: (key: string) => void;
  toggleTheme: () => void;
  sync: () => void;
  openCommandPalette: () => void;
  closeCommandPalette: () => void;
  toggleFab: () => void;
  toggleNotifications: () => void;
  markNotificationRead: (id: WorkspaceNotification['id']) => void;
  unreadCount: () => number;
}

export const WORKSPACE_STORAGE_KEY = 'mercavolt-workspace';

/** The first tab of a new workspace: the page that says it is home. */
function homeTab(): WorkspaceTab {
  const home = allPages().find((p) => p.home);
  if (!home) throw new Error('No page is registered as the home tab');
  return { id: home.id, title: home.title ?? home.id };
}

/** Where a user who does not keep the home tab lands, for their kind of business. */
function landingTab(kind: 'standard' | 'fashion'): WorkspaceTab | undefined {
  const page = allPages().find((p) => p.landingFor?.includes(kind));
  return page && { id: page.id, title: page.landingTitle ?? page.title ?? page.id };
}

type PersistedWorkspace = Pick<WorkspaceState, 'openTabs' | 'activeTabId'>;

export function initialWorkspaceFields() {
  return {
    openTabs: [homeTab()],
    activeTabId: homeTab().id,
    expandedNavGroups: ['sales'],
    theme: false,
    syncStatus: { lastSyncAt: Date.now() },
    version: APP_VERSION,
    notifications: [] as WorkspaceNotification[],
    showNotifications: false,
    showCommandPalette: false,
    showFab: false,
  };
}

function isTab(value: unknown): value is WorkspaceTab {
  if (!value || typeof value !== 'object') return false;
  const tab = value as Record<string, unknown>;
  return (
    typeof tab.id === 'string' &&
    tab.id !== '' &&
    typeof tab.title === 'string' &&
    (tab.params === undefined || (typeof tab.params === 'object' && tab.params !== null))
  );
}

/**
 * Lays the stored tabs over the initial state. A stored value that is not a
 * usable tab list is ignored rather than trusted, so a damaged entry can never
 * leave the workspace without a tab to show.
 */
function mergeStored(stored: unknown, current: WorkspaceState): WorkspaceState {
  if (!stored || typeof stored !== 'object') return current;
  const { openTabs, activeTabId } = stored as Partial<Record<keyof PersistedWorkspace, unknown>>;
  if (!Array.isArray(openTabs) || openTabs.length === 0 || !openTabs.every(isTab)) return current;
  const active =
    typeof activeTabId === 'string' && openTabs.some((t) => t.id === activeTabId)
      ? activeTabId
      : openTabs[0]!.id;
  return { ...current, openTabs, activeTabId: active };
}

export const useWorkspaceStore = create<WorkspaceState>()(
  persist(
    (set, get) => ({
      ...initialWorkspaceFields(),

      openTab: (id, options = {}) => {
        const { openTabs } = get();
        if (openTabs.some((t) => t.id === id)) {
          set({ activeTabId: id });
          return;
        }
        const tab: WorkspaceTab = { id, title: options.title || pageTitle(id) || id };
        if (options.params !== undefined) tab.params = options.params;
        set({ openTabs: [...openTabs, tab], activeTabId: id });
      },

      closeTab: (id) => {
        const { openTabs, activeTabId } = get();
        if (openTabs.length <= 1) return;
        const remaining = openTabs.filter((t) => t.id !== id);
        if (remaining.length === openTabs.length) return;
        const nextActive = activeTabId === id ? remaining[remaining.length - 1]!.id : activeTabId;
        set({ openTabs: remaining, activeTabId: nextActive });
      },

      setActiveTab: (id) => set({ activeTabId: id }),

      sanitizeTabsForUser: (user) => {
        if (!user) return;
        if (keepsDashboardTab(user)) {
          // The tabs may be left from a cashier who used this till before and
          // had no dashboard: an owner still lands on it.
          const home = homeTab();
          const { openTabs } = get();
          if (!openTabs.some((t) => t.id === home.id)) {
            set({ openTabs: [home, ...openTabs], activeTabId: home.id });
          }
          return;
        }
        const landing = landingTab(
          user.onboardingBusinessType === 'FASHION' ? 'fashion' : 'standard',
        );
        if (!landing) return;
        const homeId = homeTab().id;
        const { openTabs, activeTabId } = get();
        const tabs = openTabs.filter((t) => t.id !== homeId);
        if (!tabs.some((t) => t.id === landing.id)) tabs.unshift(landing);
        const active = !activeTabId || activeTabId === homeId ? landing.id : activeTabId;
        set({ openTabs: tabs, activeTabId: active });
      },

      toggleNavGroup: (key) => {
        const groups = get().expandedNavGroups;
        set({
          expandedNavGroups: groups.includes(key)
            ? groups.filter((g) => g !== key)
            : [...groups, key],
        });
      },

      toggleTheme: () => set({ theme: !get().theme }),

      sync: () => set({ syncStatus: { lastSyncAt: Date.now() } }),

      openCommandPalette: () => set({ showCommandPalette: true }),
      closeCommandPalette: () => set({ showCommandPalette: false }),
      toggleFab: () => set({ showFab: !get().showFab }),
      toggleNotifications: () => set({ showNotifications: !get().showNotifications }),

      markNotificationRead: (id) =>
        set({
          notifications: get().notifications.map((n) => (n.id === id ? { ...n, read: true } : n)),
        }),

      unreadCount: () => get().notifications.filter((n) => !n.read).length,
    }),
    {
      name: WORKSPACE_STORAGE_KEY,
      version: 0,
      storage: createJSONStorage(() => localStorage),
      partialize: (state): PersistedWorkspace => ({
        openTabs: state.openTabs,
        activeTabId: state.activeTabId,
      }),
      merge: (stored, current) => mergeStored(stored, current),
    },
  ),
);
