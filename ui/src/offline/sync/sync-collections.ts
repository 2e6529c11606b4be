import { canSyncStaff } from '@/access/access-rules';
import type { User } from '@/core/session/user';

export const COLLECTION_NAMES = [
  'sales',
  'invoices',
  'estimates',
  'clients',
  'referrals',
  'expenses',
  'notifications',
  'staff',
] as const;

export type CollectionName = (typeof COLLECTION_NAMES)[number];

/** A stored document: any object with a string `id`. */
export interface SyncDocument {
  id: string;
  createdAt?: string;
  [member: string]: unknown;
}

const ENDPOINT_EXCEPTIONS: Partial<Record<CollectionName, string>> = {
  notifications: 'alerts',
  staff: 'users',
};

/** The service endpoint (without the leading slash) a collection is sent to and read from. */
export function endpointFor(collection: string): string {
  return ENDPOINT_EXCEPTIONS[collection as CollectionName] ?? collection;
}

/** The collections read back from the service, in order, as far as the user may see them. */
export function collectionsToFetch(user: User | null | undefined): CollectionName[] {
  const names: CollectionName[] = ['sales', 'expenses', 'notifications'];
  if (canSyncStaff(user)) names.push('staff');
  return names;
}

/**
 * The list in a read answer: its `data` member when it has one, else the
 * answer itself. Undefined when that is not a list, so a stray object (an
 * error page, a single record) never takes the place of a collection.
 */
export function listFromAnswer(body: unknown): unknown[] | undefined {
  let value = body;
  if (body && typeof body === 'object' && !Array.isArray(body)) {
    const data = (body as { data?: unknown }).data;
    if (data !== undefined && data !== null) value = data;
  }
  return Array.isArray(value) ? value : undefined;
}
