import { create } from 'zustand';

export type ToastType = 'success' | 'error' | 'info';

export interface Toast {
  id: number;
  type: ToastType;
  message: string;
}

export interface ToastInput {
  type?: ToastType;
  message: string;
}

interface ToastState {
  /** Oldest first; the newest is drawn at the bottom of the stack. */
  toasts: Toast[];
  pushToast: (input: ToastInput) => number;
  dismissToast: (id: number) => void;
}

/** How long a toast stays when nobody clicks it. */
const TOAST_LIFETIME_MS = 4000;

// Ids are never reused during a run, so a late timer can only remove its own toast.
let nextId = 1;

export const useToastStore = create<ToastState>()((set, get) => ({
  toasts: [],
  pushToast: ({ type = 'info', message }) => {
    const id = nextId++;
    set({ toasts: [...get().toasts, { id, type, message }] });
    setTimeout(() => get().dismissToast(id), TOAST_LIFETIME_MS);
    return id;
  },
  dismissToast: (id) => {
    const { toasts } = get();
    if (toasts.some((t) => t.id === id)) {
      set({ toasts: toasts.filter((t) => t.id !== id) });
    }
  },
}));

/** The shortcuts every screen uses to report an outcome. */
export const toast = {
  success: (message: string): number =>
    useToastStore.getState().pushToast({ type: 'success', message }),
  error: (message: string): number =>
    useToastStore.getState().pushToast({ type: 'error', message }),
  info: (message: string): number => useToastStore.getState().pushToast({ type: 'info', message }),
};
