import { useRef, useState } from 'react';
import { Bell, RefreshCw, Search } from 'lucide-react';
import { isExempt } from '@/access/access-rules';
import { useAuthStore } from '@/core/session/auth-store';
import type { User } from '@/core/session/user';
import { syncAndReport } from '@/offline/sync/sync-service';
import { QuickActions } from '../overlays/quick-actions';
import { useWorkspaceStore } from '../workspace/workspace-store';
import { allPages, ordered } from '@/core/modules/registry';

const PLACEHOLDER_EMAIL = 'user@mercavolt.ng';

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** Two capital letters from the name, owner name or e-mail; "U" when none exists. */
export function avatarInitials(user: User | null | undefined): string {
  const source = text(user?.name) || text(user?.ownerName) || text(user?.email);
  return source ? source.slice(0, 2).toUpperCase() : 'U';
}

export function displayName(user: User | null | undefined): string {
  return text(user?.name) || text(user?.ownerName) || text(user?.businessName) || 'User';
}

function SyncButton() {
  const [syncing, setSyncing] = useState(false);
  // A ref as well as state: a second click can arrive before the re-render.
  const running = useRef(false);

  const run = async () => {
    if (running.current) return;
    running.current = true;
    setSyncing(true);
    try {
      await syncAndReport();
    } finally {
      running.current = false;
      setSyncing(false);
    }
  };

  return (
    <button
      type="button"
      className="toolbar-btn"
      title="Sync Data"
      aria-label="Sync Data"
      aria-busy={syncing}
      style={{ opacity: syncing ? 0.5 : 1 }}
      onClick={() => void run()}
    >
      <RefreshCw
        size={18}
        className={syncing ? 'toolbar-sync-spin' : undefined}
        aria-hidden="true"
      />
    </button>
  );
}

export function Header() {
  const user = useAuthStore((s) => s.user);
  const openTab = useWorkspaceStore((s) => s.openTab);
  const openCommandPalette = useWorkspaceStore((s) => s.openCommandPalette);
  const toggleNotifications = useWorkspaceStore((s) => s.toggleNotifications);
  const hasUnread = useWorkspaceStore((s) => s.unreadCount() > 0);
  const exempt = isExempt(user);

  return (
    <header className="toolbar">
      <span
        className="toolbar-brand"
        style={{ fontWeight: 900, fontSize: 18, color: '#1950A0', letterSpacing: '-0.5px' }}
      >
        Mercavolt
      </span>
      <div className="toolbar-search" onClick={openCommandPalette}>
        <Search size={14} className="toolbar-search-icon" aria-hidden="true" />
        <input readOnly placeholder="Search Everything..." aria-label="Search Everything" />
        <kbd className="shortcut-hint">Ctrl+K</kbd>
      </div>
      {ordered('toolbar').map(({ label, primary, opens }) => (
        <button
          key={label}
          type="button"
          className={`btn ${primary ? 'btn-primary' : 'btn-ghost'} btn-sm`}
          onClick={() => openTab(opens)}
        >
          {label}
        </button>
      ))}
      <span className="toolbar-divider" aria-hidden="true" />
      <SyncButton />
      <QuickActions />
      <button
        type="button"
        className="toolbar-btn toolbar-bell"
        title="Notifications"
        aria-label="Notifications"
        onClick={toggleNotifications}
      >
        <Bell size={18} aria-hidden="true" />
        {hasUnread ? <span className="toolbar-bell-dot" /> : null}
      </button>
      <span className="toolbar-divider" aria-hidden="true" />
      <div
        className="toolbar-profile"
        style={{ cursor: exempt ? 'pointer' : 'default' }}
        onClick={() => {
          const profilePage = allPages().find((p) => p.fromProfile);
          if (exempt && profilePage) openTab(profilePage.id);
        }}
      >
        <span className="toolbar-avatar">{avatarInitials(user)}</span>
        <span className="toolbar-profile-text">
          <span className="toolbar-profile-name">{displayName(user)}</span>
          <span className="toolbar-profile-email">{text(user?.email) || PLACEHOLDER_EMAIL}</span>
        </span>
      </div>
    </header>
  );
}
