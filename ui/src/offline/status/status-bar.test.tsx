import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useDroppedWritesStore } from '../queues/dropped-writes';
import { useMutationQueueStore, type QueuedMutation } from '../queues/mutation-queue';
import { useOfflineSalesStore, type QueuedSale } from '../queues/offline-sales-queue';
import { StatusBar } from './status-bar';

const sale = (i: number): QueuedSale => ({
  tempId: `PENDING-${i}`,
  payload: {},
  createdAt: '2024-05-01T00:00:00.000Z',
  idempotencyKey: `k${i}`,
});
const expenseChange = (i: number) => ({ feature: 'expenses', localId: `m${i}` }) as QueuedMutation;

beforeEach(() => {
  useOfflineSalesStore.setState({ pendingSales: [] });
  useMutationQueueStore.setState({ mutations: [] });
  useDroppedWritesStore.setState({ dropped: [] });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('status bar', () => {
  it('shows the connection, the last sync and the version', () => {
    const { container } = render(<StatusBar lastSync="09:42" version="3.0.0" />);
    expect(container.querySelector('.status-dot')!.className).toBe('status-dot online');
    expect(screen.getByText('Connected')).toBeTruthy();
    expect(screen.getByText('Last Sync: 09:42')).toBeTruthy();
    expect(screen.getByText('Mercavolt v3.0.0')).toBeTruthy();
  });

  it('follows the online and offline events', () => {
    const onLine = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
    const { container } = render(<StatusBar lastSync="09:42" />);
    onLine.mockReturnValue(false);
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(screen.getByText('Offline')).toBeTruthy();
    expect(container.querySelector('.status-dot')!.className).toBe('status-dot offline');
    onLine.mockReturnValue(true);
    act(() => void window.dispatchEvent(new Event('online')));
    expect(screen.getByText('Connected')).toBeTruthy();
  });

  it('follows the queues live, in the warning colour while anything waits', () => {
    render(<StatusBar lastSync="09:42" />);
    const synced = screen.getByText('All Synced');
    expect(synced.style.fontWeight).toBe('400');
    act(() => {
      useOfflineSalesStore.setState({ pendingSales: [sale(1)] });
      useMutationQueueStore.setState({ mutations: [expenseChange(1), expenseChange(2)] });
    });
    const pending = screen.getByText('Pending Sync: 1 Sale, 2 Items');
    expect(pending.style.color).toBe('var(--warning)');
    expect(pending.style.fontWeight).toBe('600');
    act(() => {
      useOfflineSalesStore.setState({ pendingSales: [] });
      useMutationQueueStore.setState({ mutations: [] });
    });
    expect(screen.getByText('All Synced')).toBeTruthy();
  });

  it('shows writes the service refused until they are dealt with', () => {
    render(<StatusBar lastSync="09:42" />);
    expect(screen.queryByText(/Not Synced/)).toBeNull();
    act(() =>
      useDroppedWritesStore.setState({
        dropped: [
          {
            id: 'PENDING-1',
            source: 'sale',
            label: 'Sale PENDING-1',
            method: 'POST',
            path: '/sales',
            droppedAt: '2024-05-01T10:00:00.000Z',
            status: 400,
            message: 'Item not found',
          },
        ],
      }),
    );
    act(() => screen.getByText('1 Not Synced').click());
    expect(screen.getByText('Sale PENDING-1')).toBeTruthy();
    expect(screen.getByText(/Item not found/)).toBeTruthy();
  });
});
