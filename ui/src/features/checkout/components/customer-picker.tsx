import { UserPlus, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { customerId, type Customer } from '@/core/records/customers/customer';
import { getCustomers } from '@/core/records/customers/customers-service';

const CUSTOMER_SEARCH_DELAY_MS = 300;

export interface CustomerPickerProps {
  selected: Customer | null;
  onSelect: (customer: Customer | null) => void;
  onAddNew: () => void;
}

/**
 * Finds a saved customer by name or phone: the active customers matching the
 * text, at most 10, asked for 300 ms after the last keystroke.
 */
export function CustomerPicker({ selected, onSelect, onAddNew }: CustomerPickerProps) {
  const [text, setText] = useState('');
  const [results, setResults] = useState<Customer[]>([]);
  const [loading, setLoading] = useState(false);
  const [focused, setFocused] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const search = text.trim();
    if (!search) return;
    let live = true;
    const timer = setTimeout(() => {
      getCustomers({ search, status: 'ACTIVE', limit: 10 })
        .then((page) => live && setResults(Array.isArray(page?.data) ? page.data : []))
        .catch(() => live && setResults([]))
        .finally(() => live && setLoading(false));
    }, CUSTOMER_SEARCH_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [text]);

  // A press anywhere outside the picker closes its drop-down.
  useEffect(() => {
    if (!focused) return;
    const onPress = (e: MouseEvent) => {
      if (root.current && !root.current.contains(e.target as Node)) setFocused(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [focused]);

  if (selected) {
    return (
      <div className="customer-picker-card">
        <div>
          <div className="customer-picker-name">{selected.name}</div>
          {selected.phone && <div className="customer-picker-sub">{selected.phone}</div>}
        </div>
        <button
          type="button"
          className="btn-ghost customer-picker-clear"
          aria-label="Clear customer"
          onClick={() => onSelect(null)}
        >
          <X size={14} aria-hidden />
        </button>
      </div>
    );
  }

  const open = focused && text !== '';
  return (
    <div className="customer-picker" ref={root}>
      <input
        className="input-field"
        placeholder="Search customer by name or phone…"
        aria-label="Search customer by name or phone…"
        value={text}
        onFocus={() => setFocused(true)}
        onChange={(e) => {
          setText(e.target.value);
          setFocused(true);
          // A blank text clears the results at once; any other waits for its answer.
          if (!e.target.value.trim()) {
            setResults([]);
            setLoading(false);
          } else {
            setLoading(true);
          }
        }}
      />
      {open && (
        <div className="customer-picker-list" role="listbox">
          {loading ? (
            <div className="customer-picker-note">Searching…</div>
          ) : results.length === 0 ? (
            <div className="customer-picker-note">No customers found.</div>
          ) : (
            results.map((c, i) => (
              <button
                type="button"
                role="option"
                aria-selected={false}
                key={customerId(c) ?? i}
                className="customer-picker-row"
                onClick={() => {
                  onSelect(c);
                  setText('');
                  setResults([]);
                  setFocused(false);
                }}
              >
                <span className="customer-picker-name">{c.name}</span>
                <span className="customer-picker-sub">{c.phone || c.email || '—'}</span>
              </button>
            ))
          )}
          <button
            type="button"
            className="customer-picker-row customer-picker-add"
            onClick={() => {
              setFocused(false);
              onAddNew();
            }}
          >
            <UserPlus size={14} aria-hidden /> Add New Customer
          </button>
        </div>
      )}
    </div>
  );
}
