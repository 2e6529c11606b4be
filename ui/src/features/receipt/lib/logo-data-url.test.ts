import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import {
  installScriptedTransport,
  type ScriptedTransport,
} from '@/core/test-support/scripted-transport';
import { SCREEN_LOGO_FALLBACK, blobToDataUrl, logoToDataUrl } from './logo-data-url';

// A 1 × 1 PNG, served over real HTTP so the fetch path is the one the receipt takes.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);
let server: Server;
let base: string;

beforeAll(async () => {
  server = createServer((req, res) => {
    if (req.url === '/logo.png') {
      res.writeHead(200, { 'Content-Type': 'image/png' });
      res.end(PNG);
    } else {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(() => new Promise<void>((ok) => server.close(() => ok())));

describe('logo as a data: URL', () => {
  it('leaves a data: URL as it is', async () => {
    const url = 'data:image/png;base64,AAAA';
    expect(await logoToDataUrl(url, SCREEN_LOGO_FALLBACK)).toBe(url);
  });

  it('reads a fetched image into a data: URL carrying the same bytes', async () => {
    const url = await logoToDataUrl(`${base}/logo.png`, SCREEN_LOGO_FALLBACK);
    expect(url).toBe(`data:image/png;base64,${PNG.toString('base64')}`);
  });

  it('keeps large images intact', async () => {
    const bytes = new Uint8Array(200_000).map((_, i) => i % 251);
    const url = await blobToDataUrl(new Blob([bytes], { type: 'image/jpeg' }));
    expect(Buffer.from(url.split(',')[1]!, 'base64').equals(Buffer.from(bytes))).toBe(true);
  });
});

describe('an uploaded logo', () => {
  let transport: ScriptedTransport;
  beforeEach(() => {
    transport = installScriptedTransport();
    useAuthStore.setState({
      user: { _id: 'u1', role: 'SHOP_ATTENDANT' },
      accessToken: 'till-token',
      refreshToken: 'refresh-1',
      isAuthenticated: true,
      isAuthReady: true,
    });
  });
  afterEach(() => {
    transport.uninstall();
    useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false });
  });

  it('is fetched through the service with the session token, never by the page itself', async () => {
    transport.autoAnswer(() => [200, new Blob([PNG], { type: 'image/png' })]);
    const url = await logoToDataUrl('/upload/image/0123456789abcdef01234567', SCREEN_LOGO_FALLBACK);
    expect(url).toBe(`data:image/png;base64,${PNG.toString('base64')}`);
    expect(transport.requests.map((r) => [r.url, r.authorization])).toEqual([
      ['/upload/image/0123456789abcdef01234567', 'Bearer till-token'],
    ]);
  });

  it('falls back to its address when the service refuses it', async () => {
    transport.autoAnswer(() => [404, { message: 'Image not found.' }]);
    const address = '/upload/image/0123456789abcdef01234567';
    expect(await logoToDataUrl(address, SCREEN_LOGO_FALLBACK)).toBe(address);
  });
});
