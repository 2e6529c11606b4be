import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useDroppedWritesStore } from '../queues/dropped-writes';
import { useServiceStatusStore } from '../connectivity/service-status';
import { resetOutbox, useOutboxStore } from '../outbox/outbox';
import { indexedDbStorage } from '../outbox/outbox-storage';
import { queuedEntry } from '../test-support/outbox-entries';
import { StatusBar } from './status-bar';

beforeEach(() => {
  useOutboxStore.setState({ entries: [] });
  useServiceStatusStore.setState({ probe: 'unknown' });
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

  it('says the server is unreachable when the network is up but the service does not answer', () => {
    const onLine = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
    const { container } = render(<StatusBar lastSync="09:42" />);
    act(() => useServiceStatusStore.setState({ probe: 'unanswered' }));
    expect(screen.getByText('Server Unreachable')).toBeTruthy();
    expect(container.querySelector('.status-dot')!.className).toBe('status-dot offline');
    // No network at all is the stronger statement.
    onLine.mockReturnValue(false);
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(screen.getByText('Offline')).toBeTruthy();
    onLine.mockReturnValue(true);
    act(() => void window.dispatchEvent(new Event('online')));
    act(() => useServiceStatusStore.setState({ probe: 'answered' }));
    expect(screen.getByText('Connected')).toBeTruthy();
  });

  it('follows the queues live, in the warning colour while anything waits', () => {
    render(<StatusBar lastSync="09:42" />);
    const synced = screen.getByText('All Synced');
    expect(synced.style.fontWeight).toBe('400');
    act(() =>
      useOutboxStore.setState({
        entries: [queuedEntry('sale', 0), queuedEntry('expenses', 1), queuedEntry('expenses', 2)],
      }),
    );
    const pending = screen.getByText('Pending Sync: 1 Sale, 2 Items');
    expect(pending.style.color).toBe('var(--warning)');
    expect(pending.style.fontWeight).toBe('600');
    act(() => useOutboxStore.setState({ entries: [] }));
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

describe('writes the service refused', () => {
  it('go back in the outbox under their own key when the owner tries again', async () => {
    await resetOutbox(indexedDbStorage());
    const entry = queuedEntry('sale', 0);
    useDroppedWritesStore.setState({
      dropped: [
        {
          id: entry.id,
          source: 'sale',
          label: `Sale ${entry.id}`,
          method: 'POST',
          path: '/sales',
          droppedAt: '2024-05-01T10:00:00.000Z',
          status: 422,
          message: 'Price changed',
          entry,
        },
        // Refused before the outbox kept whole entries: nothing to send again.
        {
          id: 'PENDING-old',
          source: 'sale',
          label: 'Sale PENDING-old',
          method: 'POST',
          path: '/sales',
          droppedAt: '2024-05-01T10:00:00.000Z',
          status: 400,
          message: 'Item not found',
        },
      ],
    });
    render(<StatusBar lastSync="09:42" />);
    act(() => screen.getByText('2 Not Synced').click());
    expect(screen.getAllByText('Try again')).toHaveLength(1);
    act(() => screen.getByLabelText(`Try again: Sale ${entry.id}`).click());
    await waitFor(() => expect(screen.getByText('1 Not Synced')).toBeTruthy());
    const queued = useOutboxStore.getState().entries;
    expect(queued.map((e) => [e.id, e.idempotencyKey])).toEqual([[entry.id, entry.idempotencyKey]]);
    expect((await indexedDbStorage().load()).map((e) => e.id)).toEqual([entry.id]);
    expect(screen.getByText('Pending Sync: 1 Sale')).toBeTruthy();
  });
});
