import { SALE_KIND } from '../queues/sale-kind';
import type { NewOutboxEntry, OutboxMethod } from './outbox-entry';

// Earlier versions kept three queues of their own in local storage. A till
// upgraded with writes still waiting finds them here on its first start, and
// the outbox takes them over with their ids and keys unchanged.

export const LEGACY_SALES_KEY = 'mercavolt-offline-sales';
export const LEGACY_MUTATIONS_KEY = 'mercavolt-mutation-queue';

/** Kinds of the document store's actions start with this, followed by the collection. */
export const DOCUMENT_KIND_PREFIX = 'document:';

type Loose = Record<string, unknown>;

function storedState(key: string): Loose | undefined {
  const raw = localStorage.getItem(key);
  if (!raw) return undefined;
  try {
    const parsed = JSON.parse(raw) as { state?: Loose };
    return parsed.state ?? undefined;
  } catch {
    return undefined;
  }
}

const text = (v: unknown, fallback: string) => (typeof v === 'string' && v ? v : fallback);
const list = (v: unknown) => (Array.isArray(v) ? (v as Loose[]) : []);

export interface LegacyDrain {
  entries: NewOutboxEntry[];
  /** Takes the moved entries out of local storage; called once they are in the outbox. */
  forget: () => void;
}

function sales(): LegacyDrain {
  const state = storedState(LEGACY_SALES_KEY);
  const entries = list(state?.pendingSales)
    .filter((s) => typeof s.tempId === 'string')
    .map((s) => ({
      id: s.tempId as string,
      kind: SALE_KIND,
      operation: 'create',
      method: 'POST' as const,
      path: '/sales',
      body: s.payload ?? {},
      // The oldest versions queued without a key and replayed under the id.
      idempotencyKey: text(s.idempotencyKey, s.tempId as string),
      display: {},
      createdAt: text(s.createdAt, new Date().toISOString()),
    }));
  return { entries, forget: () => localStorage.removeItem(LEGACY_SALES_KEY) };
}

function mutations(): LegacyDrain {
  const state = storedState(LEGACY_MUTATIONS_KEY);
  const entries = list(state?.mutations)
    .filter((m) => typeof m.localId === 'string' && typeof m.path === 'string')
    .map((m) => ({
      id: m.localId as string,
      kind: text(m.feature, 'unknown'),
      operation: text(m.operation, 'update'),
      method: text(m.method, 'POST') as OutboxMethod,
      path: m.path as string,
      ...(m.payload !== undefined ? { body: m.payload } : {}),
      ...(typeof m.entityId === 'string' ? { entityId: m.entityId } : {}),
      idempotencyKey: text(m.idempotencyKey, m.localId as string),
      display: (m.displaySnapshot as Loose | undefined) ?? {},
      createdAt: text(m.createdAt, new Date().toISOString()),
    }));
  return { entries, forget: () => localStorage.removeItem(LEGACY_MUTATIONS_KEY) };
}

const DOCUMENT_METHODS: Record<string, OutboxMethod> = {
  ADD: 'POST',
  UPDATE: 'PUT',
  DELETE: 'DELETE',
};

/**
 * The document store's old action queue. `endpointFor` maps a collection to
 * its endpoint; the documents themselves stay where they are.
 */
// The document store hands over the old actions it found when it was
// restored; it keeps writing them with its state until they have moved.
let documentActions: Loose[] = [];

/** Called by the document store with the `actionQueue` of its restored state. */
export function stashLegacyDocumentActions(actions: unknown): void {
  documentActions = list(actions).filter(
    (a) =>
      typeof a.id === 'string' && typeof a.collection === 'string' && typeof a.type === 'string',
  );
}

/** The old actions not yet moved into the outbox. */
export function legacyDocumentActions(): readonly Loose[] {
  return documentActions;
}

/** The document store's old action queue; `endpointFor` maps a collection to its endpoint. */
function documents(endpointFor: (collection: string) => string): LegacyDrain {
  const entries = documentActions.map((a) => {
    const collection = a.collection as string;
    const payload = (a.payload as Loose | undefined) ?? {};
    const type = a.type as string;
    const endpoint = `/${endpointFor(collection)}`;
    const docId = typeof payload.id === 'string' ? payload.id : '';
    return {
      id: a.id as string,
      kind: `${DOCUMENT_KIND_PREFIX}${collection}`,
      operation: type,
      method: DOCUMENT_METHODS[type] ?? 'POST',
      path: type === 'ADD' ? endpoint : `${endpoint}/${docId}`,
      ...(type === 'DELETE' ? {} : { body: payload }),
      ...(docId ? { entityId: docId } : {}),
      idempotencyKey: a.id as string,
      display: {},
      createdAt: new Date().toISOString(),
    };
  });
  return {
    entries,
    forget: () => {
      documentActions = [];
    },
  };
}

/** Every old queue's entries, sales first, as they were queued within each. */
export function legacyDrains(endpointFor: (collection: string) => string): (() => LegacyDrain)[] {
  return [sales, mutations, () => documents(endpointFor)];
}
