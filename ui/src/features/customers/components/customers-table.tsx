import { customerId, type Customer } from '@/core/records/customers/customer';
import {
  customerActions,
  listStatusBadge,
  locationText,
  type CustomerAction,
} from '../lib/customer-rules';

export interface CustomersTableProps {
  rows: readonly Customer[];
  canManage: boolean;
  onAction: (action: CustomerAction, customer: Customer) => void;
}

const ACTION_LABELS: Record<CustomerAction, string> = {
  view: 'View Details',
  edit: 'Edit',
  archive: 'Archive',
  delete: 'Delete',
};

export function CustomersTable({ rows, canManage, onAction }: CustomersTableProps) {
  return (
    <div className="table-wrap">
      <table className="data-table">
        <thead>
          <tr>
            <th>Name</th>
            <th>Phone</th>
            <th>Email</th>
            <th>Location</th>
            <th>Status</th>
            <th className="num">Actions</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((c, i) => {
            const badge = listStatusBadge(c.status);
            return (
              <tr key={customerId(c) ?? `row-${i}`}>
                <td className="cu-name">{c.name}</td>
                <td>{c.phone || '—'}</td>
                <td>{c.email || '—'}</td>
                <td>{locationText(c)}</td>
                <td>
                  <span className={badge.className}>{badge.text}</span>
                </td>
                <td>
                  <div className="cu-actions">
                    {customerActions(c, canManage).map((action) => (
                      <button
                        key={action}
                        type="button"
                        className={`btn btn-sm ${action === 'delete' ? 'btn-danger' : action === 'view' ? 'btn-primary' : 'btn-secondary'}`}
                        onClick={() => onAction(action, c)}
                      >
                        {ACTION_LABELS[action]}
                      </button>
                    ))}
                  </div>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
