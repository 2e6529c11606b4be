import { act, cleanup, renderHook } from '@testing-library/react';
import { AxiosError, AxiosHeaders } from 'axios';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import { writeCache } from './local-cache';
import type { PagedAnswer } from './paged-load';
import { useCachedPagedList } from './use-cached-paged-list';

type Row = { _id: string };
type Filters = { search: string };

const noConnection = () => new AxiosError('Network Error', 'ERR_NETWORK');
const serverError = () =>
  new AxiosError('boom', 'ERR_BAD_RESPONSE', undefined, undefined, {
    status: 500,
    statusText: 'Internal Server Error',
    data: {},
    headers: {},
    config: { headers: new AxiosHeaders() },
  });

let fetchPage: ReturnType<
  typeof vi.fn<(f: Filters, page: number, limit: number) => Promise<PagedAnswer<Row>>>
>;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  useToastStore.setState({ toasts: [] });
  fetchPage = vi.fn(async (f: Filters, page: number) => ({
    data: [{ _id: `${f.search}-p${page}` }],
    meta: { total: 40, page, lastPage: 2, limit: 20 },
  }));
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function mount(initial: Filters) {
  return renderHook(
    ({ filters }) =>
      useCachedPagedList<Row, Filters>({
        filters,
        cacheKey: (f, page, limit) => `inventory::::${f.search}:${page}:${limit}`,
        fetchPage,
        failureMessage: 'Failed to load inventory.',
      }),
    { initialProps: { filters: initial } },
  );
}

const settle = () => act(async () => void (await vi.advanceTimersByTimeAsync(0)));
const wait = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

describe('cached paged list', () => {
  it('loads on opening, then 300 ms after the last change, once', async () => {
    const { result, rerender } = mount({ search: '' });
    await settle();
    expect(fetchPage).toHaveBeenCalledTimes(1);
    expect(result.current.rows).toEqual([{ _id: '-p1' }]);

    rerender({ filters: { search: 'r' } });
    await wait(200);
    rerender({ filters: { search: 'ri' } });
    await wait(299);
    expect(fetchPage).toHaveBeenCalledTimes(1);
    await wait(1);
    expect(fetchPage).toHaveBeenCalledTimes(2);
    expect(fetchPage).toHaveBeenLastCalledWith({ search: 'ri' }, 1, 20);
  });

  it('sets the page back to 1 when a filter changes, but not when the page size does', async () => {
    const { result, rerender } = mount({ search: '' });
    await settle();
    act(() => result.current.setPage(2));
    await wait(300);
    expect(fetchPage).toHaveBeenLastCalledWith({ search: '' }, 2, 20);
    act(() => result.current.setLimit(50));
    await wait(300);
    expect(fetchPage).toHaveBeenLastCalledWith({ search: '' }, 2, 50);
    rerender({ filters: { search: 'oil' } });
    await wait(300);
    expect(result.current.page).toBe(1);
    expect(fetchPage).toHaveBeenLastCalledWith({ search: 'oil' }, 1, 50);
  });

  it('falls back to the snapshot with the banner, and hides it when live again', async () => {
    writeCache('inventory::::x:1:20', { data: [{ _id: 'cached' }] });
    fetchPage.mockRejectedValueOnce(noConnection());
    const { result } = mount({ search: 'x' });
    await settle();
    expect(result.current.rows).toEqual([{ _id: 'cached' }]);
    expect(result.current.offline).toBe(true);
    expect(result.current.meta).toEqual({ total: 1, page: 1, lastPage: 1, limit: 20 });
    act(() => result.current.reload());
    await settle();
    expect(result.current.offline).toBe(false);
    expect(result.current.rows).toEqual([{ _id: 'x-p1' }]);
  });

  it.each([
    ['offline without a snapshot', noConnection],
    ['a server error', serverError],
  ])('on %s shows the error toast and keeps the rows on screen', async (_name, failure) => {
    const { result, rerender } = mount({ search: 'a' });
    await settle();
    fetchPage.mockRejectedValueOnce(failure());
    rerender({ filters: { search: 'b' } });
    await wait(300);
    expect(result.current.rows).toEqual([{ _id: 'a-p1' }]);
    expect(result.current.loading).toBe(false);
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual([
      'Failed to load inventory.',
    ]);
  });

  it('ignores an older answer that arrives after a newer one', async () => {
    let answerFirst: (a: PagedAnswer<Row>) => void = () => undefined;
    fetchPage.mockImplementationOnce(() => new Promise((resolve) => (answerFirst = resolve)));
    const { result, rerender } = mount({ search: 'old' });
    await settle();
    rerender({ filters: { search: 'new' } });
    await wait(300);
    await act(async () => answerFirst({ data: [{ _id: 'stale' }] }));
    expect(result.current.rows).toEqual([{ _id: 'new-p1' }]);
  });
});
