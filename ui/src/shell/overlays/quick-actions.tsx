import { Plus } from 'lucide-react';
import { ordered } from '@/core/modules/registry';
import { ICONS } from '@/core/ui/icons';
import { useWorkspaceStore } from '../workspace/workspace-store';

/** The round button in the corner; its menu closes only through itself or an action. */
export function QuickActions() {
  const open = useWorkspaceStore((s) => s.showFab);
  const toggleFab = useWorkspaceStore((s) => s.toggleFab);
  const openTab = useWorkspaceStore((s) => s.openTab);

  return (
    <div className="fab-container">
      {open ? (
        <div className="fab-menu">
          {ordered('quickActions').map(({ label, icon, opens }) => {
            const Icon = ICONS[icon];
            return (
              <button
                key={label}
                type="button"
                className="fab-menu-item"
                onClick={() => {
                  openTab(opens);
                  toggleFab();
                }}
              >
                <Icon size={16} aria-hidden="true" />
                {label}
              </button>
            );
          })}
        </div>
      ) : null}
      <button
        type="button"
        className={`fab${open ? ' open' : ''}`}
        aria-label="Quick actions"
        aria-expanded={open}
        onClick={toggleFab}
      >
        <Plus size={24} color="#fff" aria-hidden="true" />
      </button>
    </div>
  );
}
