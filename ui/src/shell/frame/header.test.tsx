import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import type { User } from '@/core/session/user';
import { initialWorkspaceFields, useWorkspaceStore } from '../workspace/workspace-store';

// The sync reads the service, which does not run here; what it reports is
// tested with the sync itself (sync-store.test.ts).
const syncAndReport = vi.hoisted(() => vi.fn<() => Promise<void>>());
vi.mock('@/offline/sync/sync-service', () => ({ syncAndReport, syncDown: vi.fn() }));

const { Header, avatarInitials, displayName } = await import('./header');

function deferred() {
  let resolve!: () => void;
  let reject!: (err: Error) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

beforeEach(() => {
  syncAndReport.mockReset();
  useToastStore.setState({ toasts: [] });
  useWorkspaceStore.setState(initialWorkspaceFields());
  useAuthStore.setState({ user: { role: 'BUSINESS_OWNER', name: 'ada' }, isAuthenticated: true });
});
afterEach(cleanup);

describe('header', () => {
  it('runs one sync for two quick presses and can run again once it has ended', async () => {
    const run = deferred();
    syncAndReport.mockReturnValueOnce(run.promise).mockResolvedValueOnce(undefined);
    render(<Header />);
    const button = screen.getByLabelText('Sync Data');
    fireEvent.click(button);
    fireEvent.click(button);
    expect(syncAndReport).toHaveBeenCalledTimes(1);
    expect(button.style.opacity).toBe('0.5');
    await act(async () => run.resolve());
    expect(button.style.opacity).toBe('1');
    await act(async () => fireEvent.click(button));
    expect(syncAndReport).toHaveBeenCalledTimes(2);
  });

  it('opens settings from the profile only for exempt users', () => {
    render(<Header />);
    fireEvent.click(screen.getByText('ada'));
    expect(useWorkspaceStore.getState().activeTabId).toBe('settings');

    act(() => {
      useWorkspaceStore.setState(initialWorkspaceFields());
      useAuthStore.setState({ user: { role: 'BRANCH_MANAGER', name: 'Bola' } });
    });
    fireEvent.click(screen.getByText('Bola'));
    expect(useWorkspaceStore.getState().openTabs.map((t) => t.id)).toEqual(['dashboard']);
  });

  it('shows the bell dot only while something is unread', () => {
    render(<Header />);
    const bell = screen.getByLabelText('Notifications');
    expect(bell.querySelector('.toolbar-bell-dot')).toBeNull();
    act(() =>
      useWorkspaceStore.setState({
        notifications: [{ id: 1, type: 'info', icon: 'Bell', message: 'x', time: '', read: false }],
      }),
    );
    expect(bell.querySelector('.toolbar-bell-dot')).not.toBeNull();
    fireEvent.click(bell);
    expect(useWorkspaceStore.getState().showNotifications).toBe(true);
  });

  it.each<[User | null, string, string]>([
    [{ name: 'ada' }, 'AD', 'ada'],
    [{ ownerName: 'Chidi Eze', businessName: 'Eze Stores' }, 'CH', 'Chidi Eze'],
    [{ email: 'kemi@shop.ng', businessName: 'Kemi Ventures' }, 'KE', 'Kemi Ventures'],
    [{}, 'U', 'User'],
    [null, 'U', 'User'],
  ])('avatar and name for %j', (user, initials, name) => {
    expect(avatarInitials(user)).toBe(initials);
    expect(displayName(user)).toBe(name);
  });
});
