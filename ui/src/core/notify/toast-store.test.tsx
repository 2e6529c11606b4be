import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { toast, useToastStore } from './toast-store';
import { Toaster } from './toaster';

afterEach(cleanup);

const messages = () => useToastStore.getState().toasts.map((t) => t.message);

beforeEach(() => {
  vi.useFakeTimers();
  useToastStore.setState({ toasts: [] });
});

afterEach(() => {
  vi.useRealTimers();
});

describe('toasts', () => {
  it('each toast leaves 4 s after it was pushed, oldest first', () => {
    toast.success('first');
    vi.advanceTimersByTime(1000);
    toast.error('second');
    expect(messages()).toEqual(['first', 'second']);
    vi.advanceTimersByTime(2999);
    expect(messages()).toEqual(['first', 'second']);
    vi.advanceTimersByTime(1);
    expect(messages()).toEqual(['second']);
    vi.advanceTimersByTime(1000);
    expect(messages()).toEqual([]);
  });

  it('ids grow and are never reused; dismissing a gone id does nothing', () => {
    const a = toast.info('a');
    const b = toast.info('b');
    expect(b).toBe(a + 1);
    useToastStore.getState().dismissToast(a);
    useToastStore.getState().dismissToast(a);
    expect(messages()).toEqual(['b']);
    expect(toast.info('c')).toBe(b + 1);
  });

  it('a click removes only that toast; a toast without a type is shown as info', () => {
    render(<Toaster />);
    act(() => {
      toast.success('Saved.');
      useToastStore.getState().pushToast({ message: 'No type' });
    });
    expect(
      screen.getByText('No type').closest('[data-toast-type]')?.getAttribute('data-toast-type'),
    ).toBe('info');
    fireEvent.click(screen.getByText('Saved.'));
    expect(screen.queryByText('Saved.')).toBeNull();
    expect(screen.getByText('No type')).toBeTruthy();
  });
});
