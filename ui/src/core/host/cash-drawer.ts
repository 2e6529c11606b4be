import { invoke } from './host-bridge';

/** What pressing "Open Drawer" came to, in words for the cashier. */
export type DrawerOutcome = { opened: true; message: string } | { opened: false; message: string };

/**
 * Asks the host to send the drawer pulse to the receipt printer set in its
 * config file. Never rejects: a missing host, a missing setting or a printer
 * that refused all come back as `opened: false` with the reason.
 */
export async function openCashDrawer(): Promise<DrawerOutcome> {
  try {
    await invoke('open_cash_drawer');
    return { opened: true, message: 'Cash drawer opened.' };
  } catch (err) {
    if (err instanceof Error && err.message === 'host bridge unavailable') {
      return { opened: false, message: 'The cash drawer opens only in the desktop program.' };
    }
    return { opened: false, message: typeof err === 'string' ? err : String(err) };
  }
}
