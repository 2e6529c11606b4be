import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { formatDateTime } from '@/core/format';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { AuditEntry } from '../lib/audit-rules';
import AuditLogsPage, { EMPTY_AUDIT_TEXT } from './audit-logs-page';

// A stand-in for GET /audit-logs that matches `action` as the service does
// (case-insensitive, anywhere in the text) and notes when each request came.
let entries: AuditEntry[] = [];
let listFails = false;
let arrivals: { at: number; query: Record<string, string> }[] = [];

function handle(req: RecordedRequest): StubAnswer {
  const [path, q = ''] = req.path.split('?');
  if (path !== '/audit-logs') return { status: 404, body: { message: 'no route' } };
  const params = new URLSearchParams(q);
  arrivals.push({ at: performance.now(), query: Object.fromEntries(params) });
  if (listFails) return { status: 500, body: {} };
  const action = (params.get('action') ?? '').toLowerCase();
  const all = entries.filter((e) => e.action!.toLowerCase().includes(action));
  const page = Number(params.get('page'));
  const limit = Number(params.get('limit'));
  return {
    status: 200,
    body: {
      data: all.slice((page - 1) * limit, page * limit),
      meta: {
        total: all.length,
        page,
        limit,
        lastPage: Math.max(1, Math.ceil(all.length / limit)),
      },
    },
  };
}

const { toasts } = setUpPageHarness(handle, () => {
  entries = [
    {
      _id: 'e0',
      userId: { name: 'Ada', email: 'ada@shop.ng' },
      action: 'Updated item Rice',
      module: 'inventory',
      branch: { branchName: 'Ikeja' },
      ipAddress: '10.0.0.7',
      createdAt: '2026-03-01T09:30:00Z',
    },
    { _id: 'e1', action: 'Nightly LOGIN sweep', module: 'auth', branch: { branchName: 'N/A' } },
    ...Array.from({ length: 78 }, (_, i) => ({
      _id: `f${i}`,
      userId: { name: `User ${i}` },
      action: i % 2 ? 'Created sale' : 'Login',
      module: 'sales',
      createdAt: '2026-03-02T10:00:00Z',
    })),
  ];
  listFails = false;
  arrivals = [];
});

const cells = (row: Element) => [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const rowOf = (text: string) => screen.getByText(text).closest('tr')!;
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function openPage() {
  render(<AuditLogsPage />);
  expect(screen.getByText('Loading…')).toBeTruthy();
  await screen.findByText('Ada');
}

describe('Audit Logs page', () => {
  it('shows each entry as received, asking for page 1 of 20 without an action', async () => {
    await openPage();
    expect(arrivals.map((a) => a.query)).toEqual([{ page: '1', limit: '20' }]);
    expect(cells(rowOf('Ada'))).toEqual([
      'Adaada@shop.ng',
      'Updated item Rice',
      'Inventory',
      'Ikeja',
      '10.0.0.7',
      formatDateTime('2026-03-01T09:30:00Z'),
    ]);
    expect(cells(rowOf('System')).slice(0, 5)).toEqual([
      'System',
      'Nightly LOGIN sweep',
      'Auth',
      '—',
      '—',
    ]);
    expect(rowOf('System').querySelector('.audit-email')).toBeNull();
    expect(screen.getByText('Showing 1–20 of 80 log entries')).toBeTruthy();
  });

  it('typing on page 4 goes back to page 1 with one request 300 ms after the last key', async () => {
    await openPage();
    fireEvent.click(screen.getByRole('button', { name: '»' }));
    await screen.findByText('Showing 61–80 of 80 log entries');
    expect(arrivals.at(-1)!.query).toEqual({ page: '4', limit: '20' });
    const before = arrivals.length;

    const search = screen.getByPlaceholderText('Search by action…');
    let lastKey = 0;
    for (const text of ['l', 'lo', 'log']) {
      fireEvent.change(search, { target: { value: text } });
      lastKey = performance.now();
      await sleep(120);
    }
    await screen.findByText('Showing 1–20 of 40 log entries');
    await sleep(350);

    const sent = arrivals.slice(before);
    expect(sent.map((a) => a.query)).toEqual([{ page: '1', limit: '20', action: 'log' }]);
    expect(sent[0]!.at - lastKey).toBeGreaterThanOrEqual(290);
    expect(screen.getByText('Nightly LOGIN sweep')).toBeTruthy();
  });

  it('clearing the action leaves it out of the query again', async () => {
    await openPage();
    const search = screen.getByPlaceholderText('Search by action…');
    fireEvent.change(search, { target: { value: 'created' } });
    await waitFor(() => expect(arrivals).toHaveLength(2));
    fireEvent.change(search, { target: { value: '' } });
    await waitFor(() => expect(arrivals).toHaveLength(3));
    expect(arrivals.map((a) => a.query.action)).toEqual([undefined, 'created', undefined]);
  });

  it('a new page size returns to page 1', async () => {
    await openPage();
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('Showing 21–40 of 80 log entries');
    fireEvent.change(screen.getByLabelText('Rows per page'), { target: { value: '50' } });
    await screen.findByText('Showing 1–50 of 80 log entries');
    expect(arrivals.map((a) => a.query.page + '/' + a.query.limit)).toEqual([
      '1/20',
      '2/20',
      '1/50',
    ]);
  });

  it('a failed load says so and keeps the rows it had', async () => {
    await openPage();
    listFails = true;
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await waitFor(() => expect(toasts()).toEqual(['Failed to load audit logs.']));
    expect(screen.getByText('Ada')).toBeTruthy();
  });

  it('says when nothing matches', async () => {
    entries = [];
    render(<AuditLogsPage />);
    await screen.findByText(EMPTY_AUDIT_TEXT);
    expect(screen.getByText('Showing 0–0 of 0 log entries')).toBeTruthy();
  });
});
