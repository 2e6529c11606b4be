import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PaginationBar } from './pagination-bar';

afterEach(cleanup);

function renderBar(meta: object, shown?: number) {
  const onPageChange = vi.fn();
  const onLimitChange = vi.fn();
  const view = render(
    <PaginationBar
      meta={meta}
      shown={shown}
      label="customers"
      onPageChange={onPageChange}
      onLimitChange={onLimitChange}
    />,
  );
  return { ...view, onPageChange, onLimitChange };
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('PaginationBar', () => {
  it('disables every arrow on the only page', () => {
    renderBar({ total: 4, page: 1, lastPage: 1, limit: 20 });
    for (const name of ['«', 'Prev', 'Next', '»']) expect(button(name).disabled).toBe(true);
    expect(screen.getByText('Showing 1–4 of 4 customers')).toBeTruthy();
  });

  it('moves between pages and marks the current one', () => {
    const { onPageChange } = renderBar({ total: 200, page: 5, lastPage: 10, limit: 20 });
    expect(button('5').getAttribute('aria-current')).toBe('page');
    expect(screen.getAllByText('…')).toHaveLength(2);
    fireEvent.click(button('Prev'));
    fireEvent.click(button('Next'));
    fireEvent.click(button('«'));
    fireEvent.click(button('»'));
    fireEvent.click(button('6'));
    expect(onPageChange.mock.calls.map((c) => c[0])).toEqual([4, 6, 1, 10, 6]);
  });

  it('offers the six page sizes and reports a new size', () => {
    const { onLimitChange } = renderBar({ total: 200, page: 2, lastPage: 10, limit: 20 });
    const select = screen.getByLabelText('Rows per page') as HTMLSelectElement;
    expect([...select.options].map((o) => o.value)).toEqual(['10', '20', '30', '40', '50', '100']);
    fireEvent.change(select, { target: { value: '50' } });
    expect(onLimitChange).toHaveBeenCalledWith(50);
  });
});
