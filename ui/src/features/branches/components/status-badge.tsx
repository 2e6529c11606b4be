import type { Badge } from '../lib/branch-rules';

export function StatusBadge({ badge }: { badge: Badge }) {
  return <span className={`badge badge-${badge.variant}`}>{badge.text}</span>;
}
