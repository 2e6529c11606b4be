import { ChevronRight, Search } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useAccess } from '@/access/use-access';
import { recordId } from '@/core/api/envelope';
import { loadCachedFirstRecord, loadCachedList } from '@/offline/cache/cached-list';
import { getCustomers, getMeasurements } from '../api/fashion-service';
import { ClientDialog } from '../components/client-dialog';
import { MeasurementsDialog } from '../components/measurements-editor';
import { FashionOfflineBanner } from '../components/offline-banner';
import { FASHION_CACHE_KEYS, fashionMeasurementsCacheKey } from '../lib/cache-keys';
import type { FashionClient, MeasurementRecord } from '../lib/fashion-types';
import {
  clientContact,
  measurementEntries,
  measurementLabel,
  measurementValueText,
} from '../lib/measurements';
import '../fashion.css';

export const CLIENTS_OFFLINE_TEXT = 'Offline — showing cached client directory and measurements.';
export const NO_MEASUREMENTS_TEXT = 'No body measurements recorded for this client';

/** The open dialog: a client's details (null to add one) or a set of measurements. */
type DialogState =
  | { kind: 'client'; client: FashionClient | null }
  | { kind: 'measurements'; record: MeasurementRecord | null }
  | null;

export default function ClientsPage() {
  const [search, setSearch] = useState('');
  const [clients, setClients] = useState<FashionClient[]>([]);
  const [loading, setLoading] = useState(true);
  const [offline, setOffline] = useState(false);
  const [reloadToken, setReloadToken] = useState(0);
  const [selected, setSelected] = useState<FashionClient | null>(null);
  const [record, setRecord] = useState<MeasurementRecord | null>(null);
  const [measuring, setMeasuring] = useState(false);
  const [dialog, setDialog] = useState<DialogState>(null);
  const access = useAccess();
  const managesClients =
    access.hasPermission('view_fashion_customers') || access.hasPermission('manage_fashion_orders');
  const canMeasure = access.hasPermission('view_fashion_measurements');

  const listRun = useRef(0);
  useEffect(() => {
    const run = ++listRun.current;
    setLoading(true);
    void loadCachedList<FashionClient>(FASHION_CACHE_KEYS.customers, () =>
      getCustomers({ search }),
    ).then((result) => {
      if (run !== listRun.current) return;
      if (result.source !== 'none') {
        setClients(result.data);
        setOffline(result.source === 'cache');
      }
      setLoading(false);
    });
  }, [search, reloadToken]);

  const panelRun = useRef(0);
  const loadMeasurements = useCallback((client: FashionClient) => {
    const id = recordId(client);
    const run = ++panelRun.current;
    setRecord(null);
    if (!id) {
      setMeasuring(false);
      return;
    }
    setMeasuring(true);
    void loadCachedFirstRecord<MeasurementRecord>(fashionMeasurementsCacheKey(id), () =>
      getMeasurements(id),
    ).then((result) => {
      if (run !== panelRun.current) return;
      if (result.source === 'live') setRecord(result.data[0] ?? null);
      else if (result.source === 'cache') setRecord(result.data);
      setMeasuring(false);
    });
  }, []);

  const pick = (client: FashionClient) => {
    setSelected(client);
    loadMeasurements(client);
  };

  const selectedId = selected ? recordId(selected) : undefined;
  const entries = record ? measurementEntries(record) : [];

  return (
    <div className="page tailor-page">
      {offline && <FashionOfflineBanner text={CLIENTS_OFFLINE_TEXT} />}
      <div className="tailor-columns">
        <section className="tailor-panel glass" aria-label="Client directory">
          <div className="tailor-panel-head">
            <h2 className="page-title">Fashion Clients</h2>
            {managesClients && (
              <button
                type="button"
                className="btn btn-primary btn-sm"
                onClick={() => setDialog({ kind: 'client', client: null })}
              >
                Add Client
              </button>
            )}
          </div>
          <div className="tailor-search">
            <Search size={16} aria-hidden="true" />
            <input
              className="input-field"
              type="search"
              placeholder="Search customers..."
              aria-label="Search customers"
              value={search}
              onChange={(e) => setSearch(e.target.value)}
            />
          </div>
          {loading ? (
            <div className="tailor-placeholder">Loading clients...</div>
          ) : clients.length === 0 ? (
            <div className="tailor-placeholder">No clients found</div>
          ) : (
            <ul className="tailor-client-list">
              {clients.map((c, i) => {
                const id = recordId(c);
                const isSelected = id !== undefined && id === selectedId;
                return (
                  <li key={id ?? `client-${i}`}>
                    <button
                      type="button"
                      className="tailor-client-row"
                      aria-current={isSelected ? 'true' : undefined}
                      style={isSelected ? { background: '#f0f9ff' } : undefined}
                      onClick={() => pick(c)}
                    >
                      <span className="tailor-client-text">
                        <strong>{c.name}</strong>
                        <small>{clientContact(c)}</small>
                      </span>
                      <ChevronRight size={16} aria-hidden="true" />
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </section>

        <section className="tailor-panel glass" aria-label="Body measurements">
          <div className="tailor-panel-head">
            <h3 className="tailor-panel-title">
              {selected
                ? `Body Measurements — ${selected.name}`
                : 'Select a Client to View Measurements'}
            </h3>
            {selected && (
              <div className="tailor-panel-actions">
                {managesClients && (
                  <button
                    type="button"
                    className="btn btn-sm btn-secondary"
                    onClick={() => setDialog({ kind: 'client', client: selected })}
                  >
                    Edit Client
                  </button>
                )}
                {canMeasure && !measuring && (
                  <button
                    type="button"
                    className="btn btn-sm btn-secondary"
                    onClick={() => setDialog({ kind: 'measurements', record: null })}
                  >
                    Add Measurements
                  </button>
                )}
                {canMeasure && !measuring && record && recordId(record) && (
                  <button
                    type="button"
                    className="btn btn-sm btn-secondary"
                    onClick={() => setDialog({ kind: 'measurements', record })}
                  >
                    Edit Measurements
                  </button>
                )}
              </div>
            )}
          </div>
          {!selected ? (
            <div className="tailor-placeholder">
              Click any client on the left to inspect body measurements
            </div>
          ) : measuring ? (
            <div className="tailor-placeholder">Loading measurements...</div>
          ) : entries.length === 0 ? (
            <div className="tailor-placeholder">{NO_MEASUREMENTS_TEXT}</div>
          ) : (
            <div className="tailor-tiles">
              {entries.map(([key, value]) => (
                <div key={key} className="tailor-tile">
                  <div className="tailor-tile-name">{measurementLabel(key)}</div>
                  <div className="tailor-tile-value">
                    {measurementValueText(value, record?.unit)}
                  </div>
                </div>
              ))}
            </div>
          )}
        </section>
      </div>

      {dialog?.kind === 'client' && (
        <ClientDialog
          client={dialog.client}
          canMeasure={canMeasure}
          onClose={() => setDialog(null)}
          onSaved={(pending, saved) => {
            const editing = dialog.client;
            setDialog(null);
            if (pending) return;
            if (editing && saved && recordId(saved) === selectedId) setSelected(saved);
            setReloadToken((n) => n + 1);
          }}
        />
      )}
      {dialog?.kind === 'measurements' && selectedId && (
        <MeasurementsDialog
          customerId={selectedId}
          record={dialog.record}
          onClose={() => setDialog(null)}
          onSaved={(pending) => {
            setDialog(null);
            if (!pending && selected) loadMeasurements(selected);
          }}
        />
      )}
    </div>
  );
}
