import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { initialWorkspaceFields, useWorkspaceStore } from '../workspace/workspace-store';
import { CommandPalette, usePaletteShortcuts } from './command-palette';
import { filterCommands } from './palette-commands';

function Harness() {
  usePaletteShortcuts();
  return (
    <>
      <input aria-label="page field" />
      <CommandPalette />
    </>
  );
}

const labels = () => screen.queryAllByRole('option').map((o) => o.textContent);
const selectedLabel = () =>
  screen.getAllByRole('option').find((o) => o.getAttribute('aria-selected') === 'true')
    ?.textContent;
const input = () => screen.getByPlaceholderText('Type a command or search...');

beforeEach(() => {
  localStorage.clear();
  useWorkspaceStore.setState(initialWorkspaceFields());
});
afterEach(cleanup);

describe('palette filtering', () => {
  it.each([
    ['', 9],
    ['act', 4],
    ['nav', 5],
    ['zzz', 0],
  ])('query %j gives %i commands', (query, count) => {
    expect(filterCommands(query)).toHaveLength(count);
  });

  it('matches labels and groups without regard to case, in table order', () => {
    expect(filterCommands('INV').map((c) => c.label)).toEqual([
      'Open Invoices',
      'Open Inventory',
      'Create Invoice',
    ]);
    expect(filterCommands('act').map((c) => c.group)).toEqual(Array(4).fill('Actions'));
  });
});

describe('command palette', () => {
  it('opens with Ctrl+K or Cmd+K, not with Ctrl+Shift+K', () => {
    render(<Harness />);
    fireEvent.keyDown(window, { key: 'K', ctrlKey: true, shiftKey: true });
    expect(useWorkspaceStore.getState().showCommandPalette).toBe(false);

    const ctrlK = new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, cancelable: true });
    act(() => {
      window.dispatchEvent(ctrlK);
    });
    expect(ctrlK.defaultPrevented).toBe(true);
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(document.activeElement).toBe(input());

    act(() => useWorkspaceStore.getState().closeCommandPalette());
    fireEvent.keyDown(window, { key: 'k', metaKey: true });
    expect(useWorkspaceStore.getState().showCommandPalette).toBe(true);
  });

  it('Escape closes it even while a page input has the focus', () => {
    render(<Harness />);
    act(() => useWorkspaceStore.getState().openCommandPalette());
    const pageField = screen.getByLabelText('page field');
    pageField.focus();
    fireEvent.keyDown(pageField, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('arrows move the selection and stop at both ends', () => {
    render(<Harness />);
    act(() => useWorkspaceStore.getState().openCommandPalette());
    expect(selectedLabel()).toBe('Go to Dashboard');
    fireEvent.keyDown(input(), { key: 'ArrowUp' });
    expect(selectedLabel()).toBe('Go to Dashboard');
    for (let i = 0; i < 10; i++) fireEvent.keyDown(input(), { key: 'ArrowDown' });
    expect(selectedLabel()).toBe('Add Expense');
    fireEvent.keyDown(input(), { key: 'ArrowUp' });
    expect(selectedLabel()).toBe('Add Customer');
  });

  it('typing filters and selects the first result again; Enter runs it', () => {
    render(<Harness />);
    act(() => useWorkspaceStore.getState().openCommandPalette());
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.change(input(), { target: { value: 'INV' } });
    expect(labels()).toEqual(['Open Invoices', 'Open Inventory', 'Create Invoice']);
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'Enter' });
    const ws = useWorkspaceStore.getState();
    expect(ws.activeTabId).toBe('inventory_main');
    expect(ws.showCommandPalette).toBe(false);
  });

  it('Enter with no results does nothing and stays open', () => {
    render(<Harness />);
    act(() => useWorkspaceStore.getState().openCommandPalette());
    fireEvent.change(input(), { target: { value: 'nothing like this' } });
    expect(screen.getByText('No results found')).toBeTruthy();
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(useWorkspaceStore.getState().showCommandPalette).toBe(true);
    expect(useWorkspaceStore.getState().openTabs).toHaveLength(1);
  });

  it('starts over at each opening', () => {
    render(<Harness />);
    act(() => useWorkspaceStore.getState().openCommandPalette());
    fireEvent.change(input(), { target: { value: 'act' } });
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    expect((input() as HTMLInputElement).value).toBe('');
    expect(selectedLabel()).toBe('Go to Dashboard');
  });

  it('running "Add Customer" with customers open only activates that tab', () => {
    useWorkspaceStore.getState().openTab('customers');
    useWorkspaceStore.getState().openTab('pos');
    render(<Harness />);
    act(() => useWorkspaceStore.getState().openCommandPalette());
    fireEvent.mouseEnter(screen.getByText('Add Customer').closest('[role=option]')!);
    expect(selectedLabel()).toBe('Add Customer');
    fireEvent.click(screen.getByText('Add Customer'));
    const ws = useWorkspaceStore.getState();
    expect(ws.openTabs.map((t) => t.id)).toEqual(['dashboard', 'customers', 'pos']);
    expect(ws.activeTabId).toBe('customers');
  });

  it('a click on the backdrop closes it, a click in the panel does not', () => {
    render(<Harness />);
    act(() => useWorkspaceStore.getState().openCommandPalette());
    fireEvent.click(screen.getByRole('dialog'));
    expect(useWorkspaceStore.getState().showCommandPalette).toBe(true);
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(useWorkspaceStore.getState().showCommandPalette).toBe(false);
  });
});
