// What the page's origin may reach: the local service over loopback HTTP
// (CORS for mercavolt://app), and what other origins may not: the bridge.
import assert from 'node:assert/strict';
import http from 'node:http';
import { test } from 'node:test';

import { launchHost } from '../lib/index.js';

// A tiny service that allows one origin, as the business service does.
async function corsServer(allowedOrigin) {
  const seen = [];
  const server = http.createServer((req, res) => {
    seen.push({ method: req.method, origin: req.headers.origin, auth: req.headers.authorization });
    if (req.headers.origin === allowedOrigin) {
      res.setHeader('Access-Control-Allow-Origin', allowedOrigin);
      res.setHeader('Access-Control-Allow-Headers', 'Authorization, Content-Type');
      res.setHeader('Access-Control-Allow-Methods', 'GET, POST, OPTIONS');
    }
    if (req.method === 'OPTIONS') {
      res.writeHead(204).end();
      return;
    }
    res.setHeader('Content-Type', 'application/json');
    res.end(JSON.stringify({ success: true, data: { pong: true } }));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, seen, url: `http://127.0.0.1:${server.address().port}/api/v1/ping` };
}

const fetchFromPage = `
  const done = arguments[arguments.length - 1];
  fetch(arguments[0], {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: 'Bearer e2e' },
    body: '{}',
  }).then((r) => r.json()).then((body) => done({ body }), (e) => done({ error: String(e) }));
`;

test('the page calls a loopback service that answers CORS for mercavolt://app', async (t) => {
  const allowing = await corsServer('mercavolt://app');
  const other = await corsServer('http://127.0.0.1:5173');
  t.after(() => {
    allowing.server.close();
    other.server.close();
  });
  const host = await launchHost();
  t.after(() => host.close());

  const answer = await host.session.executeAsync(fetchFromPage, allowing.url);
  assert.deepEqual(answer, { body: { success: true, data: { pong: true } } });
  assert.ok(allowing.seen.some((r) => r.method === 'OPTIONS' && r.origin === 'mercavolt://app'));
  assert.ok(allowing.seen.some((r) => r.method === 'POST' && r.auth === 'Bearer e2e'));

  // A service that does not allow this origin is not readable from the page.
  const blocked = await host.session.executeAsync(fetchFromPage, other.url);
  assert.ok(blocked.error, 'the fetch fails');
  assert.ok(!other.seen.some((r) => r.method === 'POST'), 'the preflight stopped the request');
});

test('a frame of another origin cannot use the bridge', async (t) => {
  const host = await launchHost();
  t.after(() => host.close());
  const { session } = host;

  // A sandboxed frame has an opaque origin; it sees the message handler but
  // not the token that only pages of mercavolt://app receive.
  const [bridgeObject, reply] = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    const messages = [];
    window.addEventListener('message', (e) => {
      messages.push(e.data);
      if (messages.length === 2) done(messages);
    });
    const frame = document.createElement('iframe');
    frame.sandbox = 'allow-scripts';
    frame.srcdoc = \`<script>
      const report = (m) => parent.postMessage(m, '*');
      const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.mercavolt;
      report(typeof window.__MERCAVOLT__);
      if (!h) report('no handler');
      else h.postMessage(JSON.stringify({ token: 'guess', command: 'secure_set',
          args: { key: 'forged', value: 'x' } }))
        .then((r) => report('reply ' + r), (e) => report('rejected ' + e));
    <\\/script>\`;
    document.body.append(frame);
  `);
  assert.equal(bridgeObject, 'undefined', 'the frame has no bridge object');
  assert.match(reply, /^(no handler|reply .*refused.*)$/);
  assert.deepEqual(await session.invoke('secure_get', { key: 'forged' }), {
    ok: true,
    value: null,
  });
});
