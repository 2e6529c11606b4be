import { afterEach, describe, expect, it } from 'vitest';
import { openCashDrawer } from './cash-drawer';

afterEach(() => {
  delete window.__MERCAVOLT__;
});

function hostAnswering(answer: () => Promise<unknown>, calls: unknown[][] = []) {
  window.__MERCAVOLT__ = {
    invoke: (...args: unknown[]) => {
      calls.push(args);
      return answer();
    },
  };
  return calls;
}

describe('openCashDrawer', () => {
  it.each([
    ['the host opened it', () => Promise.resolve(null), true, 'Cash drawer opened.'],
    [
      'no printer is configured',
      () => Promise.reject('No cash drawer is set up.'),
      false,
      'No cash drawer is set up.',
    ],
    [
      'the printer refused',
      () => Promise.reject('cannot open the cash drawer through /dev/usb/lp0: No such file'),
      false,
      'cannot open the cash drawer through /dev/usb/lp0: No such file',
    ],
  ])('reports the outcome when %s', async (_, answer, opened, message) => {
    const calls = hostAnswering(answer);
    expect(await openCashDrawer()).toEqual({ opened, message });
    expect(calls[0]?.[0]).toBe('open_cash_drawer');
  });

  it('says the drawer needs the desktop program when there is no host', async () => {
    expect(await openCashDrawer()).toEqual({
      opened: false,
      message: 'The cash drawer opens only in the desktop program.',
    });
  });
});
