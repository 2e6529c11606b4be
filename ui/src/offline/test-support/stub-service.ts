// A stand-in for the business service on a free loopback port, so the queues
// and the cache are exercised through the real API client and real HTTP. Each
// request is recorded; the handler decides the answer, or cuts the connection
// after the request arrived (the answer is lost on the way back).

import { createServer, type IncomingHttpHeaders, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { apiClient } from '@/core/api/api-client';
import { useAuthStore } from '@/core/session/auth-store';

export interface RecordedRequest {
  method: string;
  path: string;
  headers: IncomingHttpHeaders;
  body: unknown;
}

/** An answer, sent after `delayMs` when given; or 'cut'. */
export type StubAnswer = { status: number; body?: unknown; delayMs?: number } | 'cut';
export type StubHandler = (req: RecordedRequest) => StubAnswer;

export interface StubService {
  baseURL: string;
  requests: RecordedRequest[];
  setHandler: (handler: StubHandler) => void;
  close: () => Promise<void>;
}

export async function startStubService(handler: StubHandler): Promise<StubService> {
  let current = handler;
  const requests: RecordedRequest[] = [];
  const server: Server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (c: Buffer) => chunks.push(c));
    req.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      const recorded: RecordedRequest = {
        method: req.method ?? 'GET',
        path: (req.url ?? '').replace(/^\/api\/v1/, ''),
        headers: req.headers,
        body: text ? JSON.parse(text) : undefined,
      };
      requests.push(recorded);
      const answer = current(recorded);
      if (answer === 'cut') {
        req.socket.destroy();
        return;
      }
      const send = () => {
        res.writeHead(answer.status, { 'Content-Type': 'application/json' });
        res.end(answer.body === undefined ? '' : JSON.stringify(answer.body));
      };
      if (answer.delayMs) setTimeout(send, answer.delayMs);
      else send();
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    baseURL: `http://127.0.0.1:${port}/api/v1`,
    requests,
    setHandler: (h) => {
      current = h;
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

let deadEnd: Promise<string> | undefined;

/**
 * A loopback address whose every connection is dropped before any answer:
 * each request fails without a response, as with no network. (A listener that
 * hangs up is used rather than a closed port, which another process could take.)
 */
export function unreachableBaseURL(): Promise<string> {
  deadEnd ??= new Promise<string>((resolve) => {
    const server = createServer();
    server.on('connection', (socket) => socket.destroy());
    server.listen(0, '127.0.0.1', () => {
      server.unref();
      resolve(`http://127.0.0.1:${(server.address() as AddressInfo).port}/api/v1`);
    });
  });
  return deadEnd;
}

/** Points the API client at `baseURL` over node's HTTP stack (jsdom's XHR would apply CORS). */
export function pointApiClientAt(baseURL: string): void {
  apiClient.defaults.baseURL = baseURL;
  apiClient.defaults.adapter = 'http';
}

export function signIn(): void {
  useAuthStore.setState({
    isAuthenticated: true,
    isAuthReady: true,
    accessToken: 'access-1',
    refreshToken: null,
    user: { _id: 'u1', role: 'BUSINESS_OWNER' },
  });
}

export function signOut(): void {
  useAuthStore.setState({
    isAuthenticated: false,
    accessToken: null,
    refreshToken: null,
    user: null,
  });
}
