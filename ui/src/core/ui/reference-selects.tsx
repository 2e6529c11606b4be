import type { SelectHTMLAttributes } from 'react';
import type { Branch } from '../reference/branch-service';
import type { BusinessCategory } from '../reference/category-service';
import {
  branchOptions,
  categoryOptions,
  type SelectOption,
} from '../reference/use-reference-lists';

type BaseSelectProps = Omit<SelectHTMLAttributes<HTMLSelectElement>, 'onChange' | 'value'> & {
  value: string;
  onChange: (value: string) => void;
  /** A first option with the empty value, e.g. "All Branches" or "Select Category". */
  placeholder?: string;
};

function OptionSelect({
  options,
  value,
  onChange,
  placeholder,
  className = 'select-field',
  ...rest
}: BaseSelectProps & { options: SelectOption[] }) {
  return (
    <select
      {...rest}
      className={className}
      value={value}
      onChange={(e) => onChange(e.target.value)}
    >
      {placeholder !== undefined && <option value="">{placeholder}</option>}
      {options.map((o) => (
        <option key={o.value} value={o.value}>
          {o.label}
        </option>
      ))}
    </select>
  );
}

export function BranchSelect({
  branches,
  ...props
}: BaseSelectProps & { branches: readonly Branch[] }) {
  return <OptionSelect {...props} options={branchOptions(branches)} />;
}

export function CategorySelect({
  categories,
  ...props
}: BaseSelectProps & { categories: readonly BusinessCategory[] }) {
  return <OptionSelect {...props} options={categoryOptions(categories)} />;
}
