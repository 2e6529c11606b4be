import { formatClock } from '@/core/format';
import { StatusBar } from '@/offline/status/status-bar';
import { NavRail } from '../nav/nav-rail';
import { CommandPalette, usePaletteShortcuts } from '../overlays/command-palette';
import { NotificationPanel } from '../overlays/notification-panel';
import { TabBar, Workspace } from '../workspace/workspace-view';
import { useWorkspaceStore } from '../workspace/workspace-store';
import { Header } from './header';
import { Ribbon } from './ribbon';
import '../shell.css';

/**
 * The signed-in frame: header, rail, ribbon over the tabs, status bar and the
 * overlays. Loaded on demand, so the sign-in screen does not wait for it.
 */
export default function AppFrame() {
  usePaletteShortcuts();
  // Formatted here, not when the store is made: the first date formatting
  // loads the locale data, which the window's first frame need not wait for.
  const lastSync = formatClock(useWorkspaceStore((s) => s.syncStatus.lastSyncAt));
  const version = useWorkspaceStore((s) => s.version);

  return (
    <>
      <div className="app-layout">
        <Header />
        <NavRail />
        <main className="main-area">
          <Ribbon />
          <TabBar />
          <Workspace />
        </main>
        <StatusBar lastSync={lastSync} version={version} />
      </div>
      <NotificationPanel />
      <CommandPalette />
    </>
  );
}
