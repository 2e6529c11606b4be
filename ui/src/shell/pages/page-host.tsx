import {
  Component,
  lazy,
  Suspense,
  useCallback,
  useEffect,
  useMemo,
  type ComponentType,
  type ErrorInfo,
  type LazyExoticComponent,
  type ReactNode,
} from 'react';
import { DashboardGate, OwnerGate, PermissionGate } from '@/access/access-gates';
import { clearRibbonActions, setRibbonAction } from '../frame/ribbon-actions';
import { useWorkspaceStore, type TabParams, type WorkspaceTab } from '../workspace/workspace-store';
import { resolvePage, type PageEntry } from './page-registry';
import type { RibbonActionId, WorkspacePageProps } from '@/core/modules/feature-module';

const EMPTY_PARAMS: TabParams = Object.freeze({}) as TabParams;

// One lazy component per registry entry, made on first use and kept, so that
// re-rendering a tab never reloads or remounts its page.
const lazyPages = new Map<string, LazyExoticComponent<ComponentType<WorkspacePageProps>>>();

function lazyPage(key: string, load: NonNullable<PageEntry['load']>) {
  let page = lazyPages.get(key);
  if (!page) {
    page = lazy(load);
    lazyPages.set(key, page);
  }
  return page;
}

function WorkInProgress({ id }: { id: string }) {
  return <div style={{ padding: 20 }}>Work in Progress: {id}</div>;
}

function PageLoading() {
  return (
    <div
      style={{
        height: '100%',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        color: 'var(--text-tertiary)',
      }}
    >
      Loading…
    </div>
  );
}

/**
 * Keeps a failing page inside its tab: without it one page's error would
 * unmount the whole frame. The tab can still be closed.
 */
class PageErrorBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('[Workspace] A page failed to render:', error, info.componentStack);
  }

  render() {
    if (this.state.failed) {
      return (
        <div style={{ padding: 20 }}>
          This page could not be shown. Close the tab and try again.
        </div>
      );
    }
    return this.props.children;
  }
}

interface TabPageProps {
  tab: WorkspaceTab;
  isActive: boolean;
}

/** The page of one tab, behind its gates. */
export function TabPage({ tab, isActive }: TabPageProps) {
  const openTab = useWorkspaceStore((s) => s.openTab);
  const closeTab = useWorkspaceStore((s) => s.closeTab);
  const theme = useWorkspaceStore((s) => s.theme);
  const toggleTheme = useWorkspaceStore((s) => s.toggleTheme);
  const resolved = useMemo(() => resolvePage(tab.id), [tab.id]);
  const offerRibbonAction = useCallback(
    (action: RibbonActionId, handler: (() => void) | null) =>
      setRibbonAction(tab.id, action, handler),
    [tab.id],
  );
  useEffect(() => () => clearRibbonActions(tab.id), [tab.id]);

  const { entry } = resolved;
  let content: ReactNode;
  if (entry?.load) {
    const Page = lazyPage(resolved.key, entry.load);
    content = (
      <Suspense fallback={<PageLoading />}>
        <Page
          {...entry.props}
          tabId={tab.id}
          params={tab.params ?? EMPTY_PARAMS}
          isActive={isActive}
          openTab={openTab}
          closeTab={closeTab}
          setRibbonAction={offerRibbonAction}
          theme={theme}
          toggleTheme={toggleTheme}
        />
      </Suspense>
    );
  } else {
    content = <WorkInProgress id={tab.id} />;
  }

  if (resolved.gate === 'owner') content = <OwnerGate>{content}</OwnerGate>;
  else if (resolved.gate === 'dashboard') content = <DashboardGate>{content}</DashboardGate>;

  return (
    <PageErrorBoundary>
      <PermissionGate permission={resolved.permission}>{content}</PermissionGate>
    </PageErrorBoundary>
  );
}
