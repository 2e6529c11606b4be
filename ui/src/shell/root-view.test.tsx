import { act, cleanup, render as renderPlain, screen } from '@testing-library/react';
import { StrictMode, type ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { initialWorkspaceFields, useWorkspaceStore } from './workspace/workspace-store';

// The sync-down and the queue replays talk to the service, which does not run
// in unit tests; their own behaviour is tested beside them.
const offline = vi.hoisted(() => ({
  syncDown: vi.fn(() => Promise.resolve()),
  replayOfflineQueues: vi.fn(() => Promise.resolve()),
}));
vi.mock('@/offline/sync/sync-service', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/offline/sync/sync-service')>()),
  syncDown: offline.syncDown,
}));
vi.mock('@/offline/queues/queue-triggers', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/offline/queues/queue-triggers')>()),
  replayOfflineQueues: offline.replayOfflineQueues,
}));

const { RootView, SESSION_REFRESH_INTERVAL_MS } = await import('./root-view');
// The frame is loaded on demand; transforming it on first use can take longer
// than a query's patience on a busy machine, so load it up front.
await import('./frame/app-frame');

// As the entry point renders it: development double effects must not double the work.
const render = (ui: ReactNode) => renderPlain(<StrictMode>{ui}</StrictMode>);

const initialAuth = useAuthStore.getState();
const refreshSession = vi.fn(() => Promise.resolve());
const loadBusinessProfile = vi.fn(() => Promise.resolve());

function saveSession(user: Record<string, unknown>) {
  // No host bridge in the test environment: session items live in the fallback entries.
  localStorage.setItem('mercavolt-auth-fallback:access_token', 'access-1');
  localStorage.setItem('mercavolt-auth-fallback:refresh_token', 'refresh-1');
  localStorage.setItem('mercavolt-auth-fallback:user_json', JSON.stringify(user));
}

const owner = { _id: 'u1', role: 'BUSINESS_OWNER', name: 'ada', email: 'ada@shop.ng' };

beforeEach(() => {
  localStorage.clear();
  vi.clearAllMocks();
  // Without a host, every keychain read warns before using the fallback entry.
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  useAuthStore.setState({ ...initialAuth, refreshSession, loadBusinessProfile }, true);
  useWorkspaceStore.setState(initialWorkspaceFields());
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const signInWorkRuns = () => offline.syncDown.mock.calls.length;

// The owner's first tab is the dashboard: its loading line, or its cards once
// its request has been answered (here it fails at once: no service runs).
const DASHBOARD_SHOWN = /^(Loading dashboard\.\.\.|Today's Sales)$/;

describe('root view', () => {
  it('restores a saved session: Loading…, then the frame, with the sign-in work run once', async () => {
    saveSession(owner);
    render(<RootView />);
    expect(screen.getByText('Loading…')).toBeTruthy();
    expect(await screen.findByText(DASHBOARD_SHOWN)).toBeTruthy();
    expect(screen.getByText('AD')).toBeTruthy();
    expect(signInWorkRuns()).toBe(1);
    expect(offline.replayOfflineQueues).toHaveBeenCalledTimes(1);
    expect(refreshSession).toHaveBeenCalledTimes(1);
    expect(loadBusinessProfile).toHaveBeenCalledTimes(1);
  });

  it('does not repeat the sign-in work when the user record is merged', async () => {
    saveSession(owner);
    render(<RootView />);
    await screen.findByText(DASHBOARD_SHOWN);
    act(() => {
      useAuthStore.getState().applyRefreshedSession({
        accessToken: 'access-2',
        refreshToken: 'refresh-2',
        businessId: 'b1',
      });
      useAuthStore.setState({ user: { ...useAuthStore.getState().user, branchId: 'br1' } });
    });
    expect(useAuthStore.getState().user?.businessId).toBe('b1');
    expect(signInWorkRuns()).toBe(1);
    expect(refreshSession).toHaveBeenCalledTimes(1);
  });

  it('shows the sign-in screen without a saved session and runs no sign-in work', async () => {
    render(<RootView />);
    expect(await screen.findByText('Sign in to your POS business')).toBeTruthy();
    expect(signInWorkRuns()).toBe(0);
  });

  it('signing out returns to the sign-in screen; the next sign-in runs the work again', async () => {
    saveSession(owner);
    render(<RootView />);
    await screen.findByText(DASHBOARD_SHOWN);
    act(() => useAuthStore.getState().logout());
    expect(await screen.findByText('Sign in to your POS business')).toBeTruthy();
    act(() =>
      useAuthStore.setState({
        user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { create_sales: true } },
        accessToken: 'a',
        isAuthenticated: true,
      }),
    );
    expect(await screen.findByRole('heading', { name: 'Point of Sale' })).toBeTruthy();
    expect(signInWorkRuns()).toBe(2);
    // The attendant's dashboard tab was replaced by the checkout.
    expect(useWorkspaceStore.getState().openTabs.map((t) => t.id)).toEqual(['pos']);
  });

  it('refreshes the session every hour while signed in, and stops at sign-out', async () => {
    saveSession(owner);
    render(<RootView />);
    await screen.findByText(DASHBOARD_SHOWN);
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    // Re-arm the timer under the fake clock: sign out and back in.
    act(() => useAuthStore.getState().logout());
    act(() => useAuthStore.setState({ user: owner, accessToken: 'a', isAuthenticated: true }));
    refreshSession.mockClear();
    act(() => vi.advanceTimersByTime(SESSION_REFRESH_INTERVAL_MS - 1));
    expect(refreshSession).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(refreshSession).toHaveBeenCalledTimes(1);
    act(() => vi.advanceTimersByTime(SESSION_REFRESH_INTERVAL_MS));
    expect(refreshSession).toHaveBeenCalledTimes(2);
    act(() => useAuthStore.getState().logout());
    act(() => vi.advanceTimersByTime(3 * SESSION_REFRESH_INTERVAL_MS));
    expect(refreshSession).toHaveBeenCalledTimes(2);
  });

  it('shows the forced password change over the frame', async () => {
    saveSession({ ...owner, requirePasswordChange: true });
    render(<RootView />);
    expect(await screen.findByText('Security Checkpoint')).toBeTruthy();
    expect(await screen.findByText(DASHBOARD_SHOWN)).toBeTruthy();
  });

  it('writes the theme flag to the document root', async () => {
    render(<RootView />);
    await screen.findByText('Sign in to your POS business');
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    act(() => useWorkspaceStore.getState().toggleTheme());
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
  });
});
