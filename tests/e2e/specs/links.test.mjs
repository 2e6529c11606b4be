// Outside links go to the desktop's handler, never into the view. Under the
// driver the host records them (see Host.openedLinks) instead of starting a
// browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launchHost, waitFor } from '../lib/index.js';

test('clicks on outside links go to the opener and leave the view where it was', async (t) => {
  const host = await launchHost();
  t.after(() => host.close());
  const { session } = host;

  await session.execute(`
    const add = (id, href, target, html) => {
      const a = document.createElement('a');
      a.id = id;
      a.href = href;
      if (target) a.target = target;
      a.innerHTML = html;
      a.style.cssText = 'display:block;padding:6px';
      document.body.prepend(a);
    };
    add('help', 'https://mercavolt.ng/help', '_blank', '<span id="help-label">Help centre</span>');
    add('mail', 'mailto:support@mercavolt.ng', '_blank', 'Write to us');
    add('ftp', 'ftp://files.mercavolt.ng/prices.pdf', '_blank', 'Price list');
    add('terms', 'https://mercavolt.ng/terms', '', 'Terms');
  `);
  const page = await session.url();
  const click = async (selector) =>
    session.click(await session.findElement('css selector', selector));
  const recorded = (n) =>
    waitFor(() => host.openedLinks().length >= n && host.openedLinks(), {
      what: `${n} opened links`,
    });

  // A click on a span inside a target="_blank" anchor counts as a click on the anchor.
  await click('#help-label');
  assert.deepEqual(await recorded(1), ['https://mercavolt.ng/help']);
  assert.equal(await session.url(), page);

  // An ftp anchor is not intercepted; the mail link after it is, which also
  // shows that the ftp click has been dealt with by then.
  await click('#ftp');
  await click('#mail');
  assert.deepEqual(await recorded(2), ['https://mercavolt.ng/help', 'mailto:support@mercavolt.ng']);

  // Without target="_blank" the view does not leave the interface either:
  // the host hands the address to the desktop.
  await click('#terms');
  assert.deepEqual((await recorded(3))[2], 'https://mercavolt.ng/terms');
  assert.equal(await session.url(), page);
  assert.ok(
    await session.findElement('css selector', '#help'),
    'the page is still the same document',
  );
});

test('the opener refuses addresses outside the pattern', async (t) => {
  const host = await launchHost();
  t.after(() => host.close());
  const refused = await host.session.invoke('plugin:shell|open', { path: 'https://' });
  assert.equal(refused.ok, false);
  assert.equal(refused.type, 'string');
  const opened = await host.session.invoke('plugin:shell|open', { path: 'mailto:ab' });
  assert.deepEqual(opened, { ok: true, value: null });
  assert.deepEqual(host.openedLinks(), ['mailto:ab']);
});
