import { formatNaira } from '@/core/format';
import type { InventoryItem, PackageType } from '@/core/records/inventory/inventory-item';
import { packageCell } from '../lib/package-cell';

export function PackageCellView({
  item,
  pkg,
}: {
  item: InventoryItem;
  pkg: PackageType | 'Piece';
}) {
  const cell = packageCell(item, pkg);
  if (!cell) return <span className="empty-value">-</span>;
  return (
    <div>
      <div className="inv-pkg-main">
        {cell.count} {cell.unit}
        {cell.perPackage !== 0 && (
          <small className="inv-pkg-per">
            ({cell.perPackage} {cell.perLabel})
          </small>
        )}
      </div>
      <div className="inv-pkg-prices">
        B: {formatNaira(cell.buying)} | S: {formatNaira(cell.selling)}
      </div>
    </div>
  );
}
