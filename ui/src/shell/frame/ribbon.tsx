import { Download, RefreshCw } from 'lucide-react';
import { Fragment } from 'react';
import type { RibbonContext, RibbonGroup } from '@/core/modules/feature-module';
import { findPage } from '@/core/modules/registry';
import { syncAndReport } from '@/offline/sync/sync-service';
import { useWorkspaceStore } from '../workspace/workspace-store';
import { runRibbonAction } from './ribbon-actions';

const COMING_SOON_TEXT = 'Feature coming soon in the next update!';

const comingSoon = () => window.alert(COMING_SOON_TEXT);
const refresh = () => void syncAndReport();

const GENERAL: readonly RibbonGroup[] = [
  {
    caption: 'General',
    buttons: [
      { label: 'Refresh Data', icon: RefreshCw, run: ({ refresh }) => refresh() },
      { label: 'Export', icon: Download, run: ({ comingSoon }) => comingSoon() },
    ],
  },
];

/** The active page's own ribbon, else the general one. */
function ribbonFor(tabId: string): readonly RibbonGroup[] {
  return findPage(tabId)?.ribbon ?? GENERAL;
}

function contextFor(tabId: string): RibbonContext {
  return {
    tabId,
    openTab: (id) => useWorkspaceStore.getState().openTab(id),
    runPageAction: (action) => runRibbonAction(tabId, action),
    comingSoon,
    refresh,
  };
}

export function Ribbon() {
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);
  const groups = ribbonFor(activeTabId);
  return (
    <div className="ribbon" role="toolbar">
      {groups.map((group, i) => (
        <Fragment key={group.caption}>
          <div className="ribbon-group">
            <div className="ribbon-buttons">
              {group.buttons.map(({ label, icon: Icon, run }) => (
                <button
                  key={label}
                  type="button"
                  className="ribbon-btn"
                  onClick={() => run(contextFor(activeTabId))}
                >
                  <Icon size={16} aria-hidden="true" />
                  {label}
                </button>
              ))}
            </div>
            <span className="ribbon-group-label">{group.caption}</span>
          </div>
          {i < groups.length - 1 ? <span className="ribbon-divider" aria-hidden="true" /> : null}
        </Fragment>
      ))}
    </div>
  );
}
