import { TabPage } from '../pages/page-host';
import { useWorkspaceStore } from './workspace-store';

export function TabBar() {
  const openTabs = useWorkspaceStore((s) => s.openTabs);
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);
  const setActiveTab = useWorkspaceStore((s) => s.setActiveTab);
  const closeTab = useWorkspaceStore((s) => s.closeTab);

  return (
    <div className="tab-bar" role="tablist">
      {openTabs.map((tab) => {
        const active = tab.id === activeTabId;
        return (
          <div
            key={tab.id}
            role="tab"
            aria-selected={active}
            title={tab.title}
            className={`tab${active ? ' active' : ''}`}
            onClick={() => setActiveTab(tab.id)}
          >
            <span className="tab-title">{tab.title}</span>
            <span
              role="button"
              aria-label={`Close ${tab.title}`}
              className="tab-close"
              onClick={(e) => {
                // Close without activating the tab first.
                e.stopPropagation();
                closeTab(tab.id);
              }}
            >
              ×
            </span>
          </div>
        );
      })}
    </div>
  );
}

/**
 * Every open tab's page stays mounted; only the active one is shown, so a
 * hidden page keeps its typed text, scroll position, lists and timers.
 */
export function Workspace() {
  const openTabs = useWorkspaceStore((s) => s.openTabs);
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);

  return (
    <div className="workspace">
      {openTabs.map((tab) => {
        const active = tab.id === activeTabId;
        return (
          <div
            key={tab.id}
            role="tabpanel"
            aria-label={tab.title}
            className="workspace-page"
            style={{
              display: active ? 'flex' : 'none',
              flexDirection: 'column',
              height: '100%',
            }}
          >
            <TabPage tab={tab} isActive={active} />
          </div>
        );
      })}
    </div>
  );
}
