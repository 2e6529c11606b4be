import { APP_VERSION } from '@/core/config';
import { useOnlineStatus } from '../connectivity/online-status';
import { useMutationQueueStore } from '../queues/mutation-queue';
import { useOfflineSalesStore } from '../queues/offline-sales-queue';
import { pendingCounts, pendingSyncText, ALL_SYNCED_TEXT } from '../queues/pending-sync';
import { DroppedWritesNotice } from './dropped-writes-panel';

export interface StatusBarProps {
  /** The workspace store's `syncStatus.lastSync` ("HH:MM"). */
  lastSync: string;
  /** The interface version; the workspace store's `version`. */
  version?: string;
}

/** The strip along the bottom of the frame: connection, last sync, what waits to upload, version. */
export function StatusBar({ lastSync, version = APP_VERSION }: StatusBarProps) {
  const online = useOnlineStatus();
  const pendingSales = useOfflineSalesStore((s) => s.pendingSales);
  const mutations = useMutationQueueStore((s) => s.mutations);
  const text = pendingSyncText(pendingCounts(pendingSales, mutations));
  const pending = text !== ALL_SYNCED_TEXT;

  return (
    <footer className="status-bar">
      <div className="status-bar-left">
        <span
          className="status-item"
          style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}
        >
          <span className={`status-dot ${online ? 'online' : 'offline'}`} />
          {online ? 'Connected' : 'Offline'}
        </span>
        <span className="status-item">Last Sync: {lastSync}</span>
      </div>
      <div className="status-bar-right">
        <DroppedWritesNotice />
        <span
          className="status-item"
          style={{
            color: pending ? 'var(--warning)' : 'inherit',
            fontWeight: pending ? 600 : 400,
          }}
        >
          {text}
        </span>
        <span className="status-item">Mercavolt v{version}</span>
      </div>
    </footer>
  );
}
