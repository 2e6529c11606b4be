// The parked carts of the checkout. They outlive the tab, restarts and
// sign-outs, so they are persisted under "mercavolt-pos-drafts" through the
// same durable storage as the offline queues: a draft that cannot be stored
// throws, and the screen says so instead of reporting it saved.

import { create } from 'zustand';
import { durablyPersisted } from '@/offline/storage/durable-storage';
import type { PosDraft } from './lib/drafts';

export const POS_DRAFTS_KEY = 'mercavolt-pos-drafts';

interface PosDraftsState {
  /** Newest first. */
  drafts: PosDraft[];
  /** Adds the draft at the front; returns its id. Throws when it cannot be stored. */
  saveDraft: (draft: PosDraft) => string;
  removeDraft: (id: string) => void;
  getDraft: (id: string) => PosDraft | undefined;
  clearAllDrafts: () => void;
}

export const usePosDraftsStore = create<PosDraftsState>()(
  durablyPersisted<PosDraftsState, Pick<PosDraftsState, 'drafts'>>(
    POS_DRAFTS_KEY,
    (set, get) => ({
      drafts: [],
      saveDraft: (draft) => {
        const before = get().drafts;
        try {
          set({ drafts: [draft, ...before] });
        } catch (err) {
          // Memory must not claim a draft that a restart would not find.
          try {
            set({ drafts: before });
          } catch {
            // The stored list is still the one before this draft.
          }
          throw err;
        }
        return draft.id;
      },
      removeDraft: (id) => set({ drafts: get().drafts.filter((d) => d.id !== id) }),
      getDraft: (id) => get().drafts.find((d) => d.id === id),
      clearAllDrafts: () => set({ drafts: [] }),
    }),
    (state) => ({ drafts: state.drafts }),
    (stored, current) => {
      const drafts = (stored as { drafts?: unknown } | null)?.drafts;
      return { ...current, drafts: Array.isArray(drafts) ? (drafts as PosDraft[]) : [] };
    },
  ),
);

/** The parked carts, newest first; the checkout lends this to other screens. */
export function useParkedDrafts(): readonly PosDraft[] {
  return usePosDraftsStore((state) => state.drafts);
}
