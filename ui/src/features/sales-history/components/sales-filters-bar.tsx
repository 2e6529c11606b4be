import type { Branch } from '@/core/reference/branch-service';
import type { BusinessCategory } from '@/core/reference/category-service';
import { BranchSelect, CategorySelect } from '@/core/ui/reference-selects';
import {
  DATE_MODES,
  clearFilters,
  hasClearableFilters,
  type DateMode,
  type SalesFilters,
} from '../lib/sales-filters';

const MONTHS = Array.from({ length: 12 }, (_, i) => String(i + 1));

export interface SalesFiltersBarProps {
  filters: SalesFilters;
  branches: readonly Branch[];
  categories: readonly BusinessCategory[];
  onChange: (filters: SalesFilters) => void;
}

export function SalesFiltersBar({ filters, branches, categories, onChange }: SalesFiltersBarProps) {
  const set = <K extends keyof SalesFilters>(key: K, value: SalesFilters[K]) =>
    onChange({ ...filters, [key]: value });
  return (
    <div className="sh-filters">
      <input
        className="input-field sh-search"
        type="search"
        aria-label="Search sales"
        placeholder="Search invoice, customer, item…"
        value={filters.search}
        onChange={(e) => set('search', e.target.value)}
      />
      <BranchSelect
        aria-label="Branch"
        branches={branches}
        placeholder="All Branches"
        value={filters.branchId}
        onChange={(v) => set('branchId', v)}
      />
      <CategorySelect
        aria-label="Category"
        categories={categories}
        placeholder="All Categories"
        value={filters.category}
        onChange={(v) => set('category', v)}
      />
      <select
        className="select-field"
        aria-label="Date filter"
        value={filters.dateMode}
        onChange={(e) => set('dateMode', e.target.value as DateMode)}
      >
        {DATE_MODES.map((m) => (
          <option key={m.value} value={m.value}>
            {m.label}
          </option>
        ))}
      </select>
      {filters.dateMode === 'date' && (
        <input
          className="input-field"
          type="date"
          aria-label="Day"
          value={filters.day}
          onChange={(e) => set('day', e.target.value)}
        />
      )}
      {filters.dateMode === 'range' && (
        <>
          <input
            className="input-field"
            type="date"
            aria-label="Start date"
            value={filters.startDate}
            onChange={(e) => set('startDate', e.target.value)}
          />
          <input
            className="input-field"
            type="date"
            aria-label="End date"
            value={filters.endDate}
            onChange={(e) => set('endDate', e.target.value)}
          />
        </>
      )}
      {filters.dateMode === 'month' && (
        <>
          <select
            className="select-field"
            aria-label="Month"
            value={filters.month}
            onChange={(e) => set('month', e.target.value)}
          >
            <option value="">Month</option>
            {MONTHS.map((m) => (
              <option key={m} value={m}>
                {m}
              </option>
            ))}
          </select>
          <input
            className="input-field sh-year"
            aria-label="Year"
            placeholder="Year"
            inputMode="numeric"
            value={filters.year}
            onChange={(e) => set('year', e.target.value)}
          />
        </>
      )}
      {hasClearableFilters(filters) && (
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          onClick={() => onChange(clearFilters(filters))}
        >
          Clear filters
        </button>
      )}
    </div>
  );
}
