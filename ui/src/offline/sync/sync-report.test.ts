import { describe, expect, it } from 'vitest';
import { describeSync, type SyncResult } from './sync-report';

const clean: SyncResult = {
  offline: false,
  pass: 'done',
  queued: 0,
  lists: 4,
  listsFailed: 0,
  listsUnanswered: 0,
};

describe('describeSync', () => {
  it.each<[string, Partial<SyncResult>, string]>([
    ['everything came through', {}, 'success: Sync complete. All data is up to date.'],
    [
      'the device is offline with one entry queued',
      { offline: true, pass: 'skipped', queued: 1, lists: 0 },
      'error: You are offline. Nothing was synced. 1 entry waits in the queue.',
    ],
    [
      'the replay got no answer',
      { pass: 'unreachable', queued: 3, lists: 0 },
      'error: Cannot reach the business service. Nothing was synced. 3 entries wait in the queue.',
    ],
    [
      'the queue was empty but no list got an answer',
      { listsFailed: 4, listsUnanswered: 4 },
      'error: Cannot reach the business service. Nothing was synced.',
    ],
    [
      'one list was refused',
      { listsFailed: 1 },
      'error: Synced partly: 1 list of 4 could not be refreshed.',
    ],
    [
      'the queue is still being sent by another pass',
      { pass: 'skipped', queued: 2 },
      'info: Lists refreshed. 2 entries wait in the queue.',
    ],
  ])('when %s', (_, change, said) => {
    const { type, message } = describeSync({ ...clean, ...change });
    expect(`${type}: ${message}`).toBe(said);
  });
});
