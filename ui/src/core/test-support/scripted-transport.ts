// A transport for the API clients in tests that need exact control over when
// each answer arrives (the renewal's single-flight sharing depends on the
// order of events, which real sockets do not guarantee). Every request is
// recorded with the headers it really carried; the test answers it when it
// chooses.

import {
  AxiosError,
  AxiosHeaders,
  type AxiosAdapter,
  type AxiosResponse,
  type InternalAxiosRequestConfig,
} from 'axios';
import { apiClient, refreshClient } from '../api/api-client';

export interface PendingRequest {
  method: string;
  url: string;
  authorization: string | undefined;
  headers: Record<string, unknown>;
  body: unknown;
  answer: (status: number, body?: unknown) => void;
  /** Fails without any HTTP answer, as when the connection is down. */
  fail: () => void;
}

export interface ScriptedTransport {
  requests: PendingRequest[];
  /** Requests not answered yet, oldest first. */
  pending: () => PendingRequest[];
  /** Answers every request the same way as it arrives (instead of holding it). */
  autoAnswer: (fn: ((req: PendingRequest) => [number, unknown?]) | null) => void;
  uninstall: () => void;
}

export function installScriptedTransport(): ScriptedTransport {
  const requests: PendingRequest[] = [];
  const open = new Set<PendingRequest>();
  let auto: ((req: PendingRequest) => [number, unknown?]) | null = null;

  const adapter: AxiosAdapter = (config: InternalAxiosRequestConfig) =>
    new Promise<AxiosResponse>((resolve, reject) => {
      const headers = AxiosHeaders.from(config.headers).toJSON() as Record<string, unknown>;
      const auth = headers['Authorization'];
      const req: PendingRequest = {
        method: (config.method ?? 'get').toUpperCase(),
        url: config.url ?? '',
        authorization: typeof auth === 'string' ? auth : undefined,
        headers,
        body: typeof config.data === 'string' ? JSON.parse(config.data) : config.data,
        answer: (status, body) => {
          open.delete(req);
          const response: AxiosResponse = {
            status,
            statusText: String(status),
            data: body,
            headers: {},
            config,
          };
          if (status >= 200 && status < 300) resolve(response);
          else
            reject(
              new AxiosError(
                `Request failed with status code ${status}`,
                status >= 500 ? AxiosError.ERR_BAD_RESPONSE : AxiosError.ERR_BAD_REQUEST,
                config,
                {},
                response,
              ),
            );
        },
        fail: () => {
          open.delete(req);
          reject(new AxiosError('Network Error', AxiosError.ERR_NETWORK, config, {}));
        },
      };
      requests.push(req);
      open.add(req);
      if (auto) {
        const [status, body] = auto(req);
        req.answer(status, body);
      }
    });

  const previous = [apiClient.defaults.adapter, refreshClient.defaults.adapter] as const;
  apiClient.defaults.adapter = adapter;
  refreshClient.defaults.adapter = adapter;

  return {
    requests,
    pending: () => requests.filter((r) => open.has(r)),
    autoAnswer: (fn) => {
      auto = fn;
    },
    uninstall: () => {
      apiClient.defaults.adapter = previous[0];
      refreshClient.defaults.adapter = previous[1];
    },
  };
}

/** Lets queued promise callbacks run until `check` holds (or fails after many turns). */
export async function settle(check: () => boolean = () => false, turns = 200): Promise<void> {
  for (let i = 0; i < turns; i++) {
    if (check()) return;
    await new Promise((r) => setTimeout(r, 0));
  }
  if (!check()) throw new Error('condition never held');
}
