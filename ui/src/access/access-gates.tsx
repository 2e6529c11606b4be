import type { ReactNode } from 'react';
import { ShieldAlert } from 'lucide-react';
import { canViewDashboard, isOwnerRole } from './access-rules';
import { useAccess } from './use-access';

const DEFAULT_RESTRICTED_MESSAGE = "You don't have permission to view this page.";
const DASHBOARD_RESTRICTED_MESSAGE = "You don't have permission to view the dashboard.";
const OWNER_RESTRICTED_MESSAGE =
  'Settings and business management are restricted to business owners.';

function AccessRestricted({ message = DEFAULT_RESTRICTED_MESSAGE }: { message?: string }) {
  return (
    <div
      className="access-restricted"
      style={{
        height: '100%',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        textAlign: 'center',
        gap: 'var(--space-md)',
        padding: 'var(--space-2xl)',
        color: 'var(--text-tertiary)',
      }}
    >
      <ShieldAlert size={40} color="var(--warning)" aria-hidden="true" />
      <div style={{ fontSize: 15, fontWeight: 600, color: 'var(--text-primary)' }}>
        Access Restricted
      </div>
      <div style={{ fontSize: 13, maxWidth: 320 }}>{message}</div>
      <div style={{ fontSize: 12 }}>
        Ask your business owner to grant you this permission from Settings → Staff &amp;
        Permissions.
      </div>
    </div>
  );
}

interface GateProps {
  children: ReactNode;
}

/** Shows the page when the key is empty or granted; otherwise the restricted panel. */
export function PermissionGate({ permission, children }: GateProps & { permission?: string }) {
  const access = useAccess();
  if (permission && !access.hasPermission(permission)) return <AccessRestricted />;
  return <>{children}</>;
}

export function DashboardGate({ children }: GateProps) {
  const { user } = useAccess();
  if (!canViewDashboard(user)) return <AccessRestricted message={DASHBOARD_RESTRICTED_MESSAGE} />;
  return <>{children}</>;
}

export function OwnerGate({ children }: GateProps) {
  const { user } = useAccess();
  if (!isOwnerRole(user)) return <AccessRestricted message={OWNER_RESTRICTED_MESSAGE} />;
  return <>{children}</>;
}
