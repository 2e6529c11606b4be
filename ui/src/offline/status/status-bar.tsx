import { APP_VERSION } from '@/core/config';
import { useConnectionState, type ConnectionState } from '../connectivity/service-status';
import { useOutboxStore } from '../outbox/outbox';
import { pendingCounts, pendingSyncText, ALL_SYNCED_TEXT } from '../queues/pending-sync';
import { DroppedWritesNotice } from './dropped-writes-panel';

export interface StatusBarProps {
  /** The workspace store's `syncStatus.lastSync` ("HH:MM"). */
  lastSync: string;
  /** The interface version; the workspace store's `version`. */
  version?: string;
}

const CONNECTION_TEXT: Record<ConnectionState, string> = {
  connected: 'Connected',
  offline: 'Offline',
  unreachable: 'Server Unreachable',
};

/** The strip along the bottom of the frame: connection, last sync, what waits to upload, version. */
export function StatusBar({ lastSync, version = APP_VERSION }: StatusBarProps) {
  const connection = useConnectionState();
  const entries = useOutboxStore((s) => s.entries);
  const text = pendingSyncText(pendingCounts(entries));
  const pending = text !== ALL_SYNCED_TEXT;

  return (
    <footer className="status-bar">
      <div className="status-bar-left">
        <span
          className="status-item"
          style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}
        >
          <span className={`status-dot ${connection === 'connected' ? 'online' : 'offline'}`} />
          {CONNECTION_TEXT[connection]}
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
