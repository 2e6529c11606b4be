import { allDocuments } from '@/core/modules/registry';
import type { User } from '@/core/session/user';

/** A collection of the document store; the feature modules declare which exist. */
export type CollectionName = string;

/** Every declared collection, for the store's empty state. */
export function collectionNames(): CollectionName[] {
  return allDocuments().map((d) => d.name);
}

/** A stored document: any object with a string `id`. */
export interface SyncDocument {
  id: string;
  createdAt?: string;
  [member: string]: unknown;
}

/** The service endpoint (without the leading slash) a collection is sent to and read from. */
export function endpointFor(collection: string): string {
  return allDocuments().find((d) => d.name === collection)?.endpoint ?? collection;
}

/** The collections read back from the service, in order, as far as the user may see them. */
export function collectionsToFetch(user: User | null | undefined): CollectionName[] {
  return allDocuments()
    .filter((d) => d.readBackOrder !== undefined && (d.readBackFor?.(user) ?? true))
    .sort((a, b) => a.readBackOrder! - b.readBackOrder!)
    .map((d) => d.name);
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
