import { useMemo } from 'react';
import { LogOut } from 'lucide-react';
import { useAuthStore } from '@/core/session/auth-store';
import { ICONS } from '@/core/ui/icons';
import { useWorkspaceStore } from '../workspace/workspace-store';
import { buildNavMenu, type NavGroup } from './nav-menus';

export function NavRail() {
  const user = useAuthStore((s) => s.user);
  const logout = useAuthStore((s) => s.logout);
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);
  const expanded = useWorkspaceStore((s) => s.expandedNavGroups);
  const openTab = useWorkspaceStore((s) => s.openTab);
  const toggleNavGroup = useWorkspaceStore((s) => s.toggleNavGroup);
  const entries = useMemo(() => buildNavMenu(user), [user]);

  return (
    <nav className="nav-rail glass" aria-label="Navigation">
      <div className="nav-entries">
        {entries.map((entry, i) => {
          if (entry.kind === 'section') {
            return (
              <div key={`section-${i}`} className="nav-section-label">
                {entry.label}
              </div>
            );
          }
          const Icon = ICONS[entry.icon];
          if (entry.kind === 'item') {
            return (
              <div
                key={`item-${i}`}
                role="button"
                tabIndex={0}
                className={`nav-item${entry.key === activeTabId ? ' active' : ''}`}
                onClick={() => openTab(entry.key)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') openTab(entry.key);
                }}
              >
                <Icon size={18} aria-hidden="true" />
                <span>{entry.label}</span>
              </div>
            );
          }
          return (
            <NavGroupRows
              key={`group-${entry.key}`}
              group={entry}
              Icon={Icon}
              isExpanded={expanded.includes(entry.key)}
              activeTabId={activeTabId}
              onToggle={() => toggleNavGroup(entry.key)}
              onOpen={openTab}
            />
          );
        })}
      </div>
      <div
        role="button"
        tabIndex={0}
        className="nav-item nav-logout"
        style={{ color: 'var(--danger)' }}
        onClick={logout}
        onKeyDown={(e) => {
          if (e.key === 'Enter') logout();
        }}
      >
        <LogOut size={18} aria-hidden="true" />
        <span>Logout</span>
      </div>
    </nav>
  );
}

interface GroupProps {
  group: NavGroup;
  Icon: (typeof ICONS)[keyof typeof ICONS];
  isExpanded: boolean;
  activeTabId: string;
  onToggle: () => void;
  onOpen: (key: string) => void;
}

function NavGroupRows({ group, Icon, isExpanded, activeTabId, onToggle, onOpen }: GroupProps) {
  // A collapsed group stands in for its active child, which cannot be seen.
  const headerActive = !isExpanded && group.children.some((c) => c.key === activeTabId);
  return (
    <div className="nav-group">
      <div
        role="button"
        tabIndex={0}
        aria-expanded={isExpanded}
        className={`nav-item nav-group-header${headerActive ? ' active' : ''}`}
        onClick={onToggle}
        onKeyDown={(e) => {
          if (e.key === 'Enter') onToggle();
        }}
      >
        <Icon size={18} aria-hidden="true" />
        <span className="nav-group-label">{group.label}</span>
        <span className={`nav-group-mark${isExpanded ? ' expanded' : ''}`} aria-hidden="true">
          ▶
        </span>
      </div>
      {/* Always rendered so the height can animate; inert while collapsed. */}
      <div className={`nav-children${isExpanded ? ' expanded' : ''}`} inert={!isExpanded}>
        {group.children.map((child) => (
          <div
            key={child.key}
            role="button"
            tabIndex={0}
            className={`nav-child-item${child.key === activeTabId ? ' active' : ''}`}
            onClick={() => onOpen(child.key)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') onOpen(child.key);
            }}
          >
            <span className="nav-child-dot" aria-hidden="true" />
            {child.label}
          </div>
        ))}
      </div>
    </div>
  );
}
