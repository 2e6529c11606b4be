import { lazy, Suspense, useEffect, useRef, useState } from 'react';
import { preloadSharedViews } from '@/core/modules/shared-views';
import { Toaster } from '@/core/notify/toaster';
import { useAuthStore } from '@/core/session/auth-store';
import type { User } from '@/core/session/user';
import { loadWebfontAfterPaint } from '@/core/ui/webfont';
import { ForcedPasswordChange, SignedOutScreen, type NavigateFn } from '@/features/auth';
import { attachQueueOnlineListeners, replayOfflineQueues } from '@/offline/queues/queue-triggers';
import { attachSyncConnectivityListeners, syncDown } from '@/offline/sync/sync-service';
import { registerSyncStamp } from '@/offline/sync/sync-stamp';
import { useWorkspaceStore } from './workspace/workspace-store';

const AppFrame = lazy(() => import('./frame/app-frame'));

/** How often the session is refreshed while signed in. */
export const SESSION_REFRESH_INTERVAL_MS = 3_600_000;

interface SignedOutState {
  view: string;
  email: string;
  otp: string;
}

const SIGNED_OUT_START: SignedOutState = { view: 'login', email: '', otp: '' };

function report(step: string) {
  return (err: unknown) => console.error(`[RootView] ${step} failed:`, err);
}

/**
 * What follows every sign-in (or restored session). The steps are started
 * back to back and none waits for another.
 */
function startSignInWork(user: User | null): void {
  syncDown().catch(report('Sync down'));
  replayOfflineQueues().catch(report('Queue replay'));
  try {
    useWorkspaceStore.getState().sanitizeTabsForUser(user);
  } catch (err) {
    report('Tab clean-up')(err);
  }
  const auth = useAuthStore.getState();
  auth.refreshSession().catch(report('Session refresh'));
  auth.loadBusinessProfile().catch(report('Business profile read'));
  // The receipt and the other views kept out of the first load arrive before
  // anyone rings up a sale or opens them.
  whenIdle(() => void preloadSharedViews().catch(report('View prefetch')));
}

/** Runs `work` when the web view has nothing better to do (or soon, where it cannot tell). */
function whenIdle(work: () => void): void {
  if (typeof window.requestIdleCallback === 'function') {
    window.requestIdleCallback(work, { timeout: 2_000 });
  } else {
    setTimeout(work, 500);
  }
}

/** The same panel is in index.html, drawn before any script runs. */
function LoadingPanel() {
  return <div className="app-loading app-loading-screen">Loading…</div>;
}

export function RootView() {
  const isAuthReady = useAuthStore((s) => s.isAuthReady);
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  const mustChangePassword = useAuthStore((s) => s.user?.requirePasswordChange === true);
  const theme = useWorkspaceStore((s) => s.theme);
  const [signedOut, setSignedOut] = useState<SignedOutState>(SIGNED_OUT_START);

  // Leaving the session empties what the signed-out screens carried.
  const [wasAuthenticated, setWasAuthenticated] = useState(isAuthenticated);
  if (wasAuthenticated !== isAuthenticated) {
    setWasAuthenticated(isAuthenticated);
    if (!isAuthenticated) setSignedOut(SIGNED_OUT_START);
  }

  // Hourly refresh, counted from the moment the session became signed in.
  useEffect(() => {
    if (!isAuthenticated) return undefined;
    const timer = setInterval(() => {
      void useAuthStore.getState().refreshSession();
    }, SESSION_REFRESH_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [isAuthenticated]);

  useEffect(() => {
    document.documentElement.setAttribute('data-theme', theme ? 'dark' : 'light');
  }, [theme]);

  // Refs rather than effects alone: a development double-mount must not
  // restore the session twice or repeat the sign-in work.
  const restoreStarted = useRef(false);
  useEffect(() => {
    if (restoreStarted.current) return;
    restoreStarted.current = true;
    void useAuthStore.getState().initAuth();
  }, []);

  // The first real screen is committed: Inter may come now, not before.
  useEffect(() => {
    if (isAuthReady) loadWebfontAfterPaint();
  }, [isAuthReady]);

  useEffect(() => {
    registerSyncStamp(useWorkspaceStore.getState().sync);
    attachQueueOnlineListeners();
    return attachSyncConnectivityListeners();
  }, []);

  // Keyed on the signed-in flag only: later merges into the user record
  // (session refresh, branch resolution) must not repeat the work.
  const signInWorkDone = useRef(false);
  useEffect(() => {
    if (isAuthenticated && !signInWorkDone.current) {
      signInWorkDone.current = true;
      startSignInWork(useAuthStore.getState().user);
    } else if (!isAuthenticated) {
      signInWorkDone.current = false;
    }
  }, [isAuthenticated]);

  const onNavigate: NavigateFn = (view, extra) => setSignedOut((s) => ({ ...s, ...extra, view }));

  let body;
  if (!isAuthReady) {
    body = <LoadingPanel />;
  } else if (!isAuthenticated) {
    body = (
      <SignedOutScreen
        view={signedOut.view}
        email={signedOut.email}
        otp={signedOut.otp}
        onNavigate={onNavigate}
      />
    );
  } else {
    body = (
      <>
        <Suspense fallback={<LoadingPanel />}>
          <AppFrame />
        </Suspense>
        {mustChangePassword ? <ForcedPasswordChange /> : null}
      </>
    );
  }

  return (
    <>
      {body}
      <Toaster />
    </>
  );
}
