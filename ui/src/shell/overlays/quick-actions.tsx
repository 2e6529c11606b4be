import {
  Banknote,
  FileText,
  Package,
  Plus,
  ShoppingCart,
  Users,
  type LucideIcon,
} from 'lucide-react';
import { useWorkspaceStore } from '../workspace/workspace-store';

const QUICK_ACTIONS: readonly { label: string; icon: LucideIcon; opens: string }[] = [
  { label: 'Add Expense', icon: Banknote, opens: 'expenses' },
  { label: 'Add Item', icon: Package, opens: 'inventory_main' },
  { label: 'New Customer', icon: Users, opens: 'customers' },
  { label: 'New Invoice', icon: FileText, opens: 'invoices' },
  { label: 'New Sale', icon: ShoppingCart, opens: 'pos' },
];

/** The round button in the corner; its menu closes only through itself or an action. */
export function QuickActions() {
  const open = useWorkspaceStore((s) => s.showFab);
  const toggleFab = useWorkspaceStore((s) => s.toggleFab);
  const openTab = useWorkspaceStore((s) => s.openTab);

  return (
    <div className="fab-container">
      {open ? (
        <div className="fab-menu">
          {QUICK_ACTIONS.map(({ label, icon: Icon, opens }) => (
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
          ))}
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
