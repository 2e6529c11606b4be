// What a page test over the stub service sets up around every case: the
// service and an address nobody answers, a signed-in owner, an empty outbox
// and toast list, and quiet consoles (the pages log the failures they show).
import { cleanup } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import { resetOutbox } from '../outbox/outbox';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  unreachableBaseURL,
  type StubHandler,
  type StubService,
} from './stub-service';

export interface PageHarness {
  /** The stub service; its recorded requests are emptied before each case. */
  service: () => StubService;
  /** Points the API client at an address nobody answers. */
  goOffline: () => void;
  goOnline: () => void;
  toasts: () => string[];
}

/** Registers the hooks; `reset` lays each case's fixture out, after the owner signs in. */
export function setUpPageHarness(handler: StubHandler, reset: () => void): PageHarness {
  let service: StubService;
  let offlineURL = '';
  beforeAll(async () => {
    service = await startStubService(handler);
    offlineURL = await unreachableBaseURL();
  });
  afterAll(() => service.close());
  beforeEach(async () => {
    localStorage.clear();
    service.requests.length = 0;
    pointApiClientAt(service.baseURL);
    signIn();
    reset();
    await resetOutbox();
    useToastStore.setState({ toasts: [] });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    vi.restoreAllMocks();
  });
  return {
    service: () => service,
    goOffline: () => pointApiClientAt(offlineURL),
    goOnline: () => pointApiClientAt(service.baseURL),
    toasts: () => useToastStore.getState().toasts.map((t) => t.message),
  };
}
