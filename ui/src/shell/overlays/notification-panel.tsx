import { iconByName } from '@/core/ui/icons';
import { useWorkspaceStore } from '../workspace/workspace-store';

const TILE_TINTS: Record<string, string> = {
  danger: 'rgba(224,82,82,0.1)',
  warning: 'rgba(245,166,35,0.1)',
  success: 'rgba(42,174,73,0.1)',
};
const INFO_TINT = 'rgba(59,130,196,0.1)';

export function NotificationPanel() {
  const open = useWorkspaceStore((s) => s.showNotifications);
  const notifications = useWorkspaceStore((s) => s.notifications);
  const toggle = useWorkspaceStore((s) => s.toggleNotifications);
  const markRead = useWorkspaceStore((s) => s.markNotificationRead);
  if (!open) return null;

  return (
    <>
      <div className="notification-overlay" onClick={toggle} />
      <aside className="notification-panel glass" aria-label="Notifications">
        <div className="notification-header">
          <span className="notification-title">Notifications</span>
          <button type="button" className="notification-close" aria-label="Close" onClick={toggle}>
            ×
          </button>
        </div>
        <div className="notification-body">
          {notifications.length === 0 ? (
            <div className="notification-empty">No notifications</div>
          ) : (
            notifications.map((n) => {
              const Icon = iconByName(n.icon);
              return (
                <div
                  key={n.id}
                  className={`notification-row${n.read ? ' read' : ''}`}
                  onClick={() => markRead(n.id)}
                >
                  <span
                    className="notification-icon"
                    style={{ background: TILE_TINTS[n.type] ?? INFO_TINT }}
                  >
                    <Icon size={16} aria-hidden="true" />
                  </span>
                  <span className="notification-text">
                    <span className="notification-message">{n.message}</span>
                    <span className="notification-time">{n.time}</span>
                  </span>
                  {n.read ? null : <span className="notification-dot" aria-label="Unread" />}
                </div>
              );
            })
          )}
        </div>
      </aside>
    </>
  );
}
