import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { Expense } from '../lib/expense-rules';
import ExpensesPage from './expenses-page';

// A small stateful stand-in for /expenses; the real routes are tested in the service.
let expenses: Expense[] = [];
let nextId = 1;
let refuse: StubAnswer | null = null;

function handle(req: RecordedRequest): StubAnswer {
  const [path] = req.path.split('?');
  if (path === '/branches')
    return { status: 200, body: { data: [{ _id: 'b1', branchName: 'Aba Main' }] } };
  if (path === '/expenses' && req.method === 'GET') {
    return {
      status: 200,
      body: { data: expenses, meta: { total: expenses.length, page: 1, lastPage: 1, limit: 20 } },
    };
  }
  if (req.method !== 'GET' && refuse) return refuse;
  if (path === '/expenses' && req.method === 'POST') {
    const row = { ...(req.body as Expense), _id: `e${nextId++}` };
    expenses.push(row);
    return { status: 201, body: { data: row } };
  }
  const m = /^\/expenses\/([^/]+)$/.exec(path!);
  const row = m && expenses.find((e) => e._id === m[1]);
  if (!row) return { status: 404, body: { message: 'Expense not found.' } };
  if (req.method === 'PATCH') {
    Object.assign(row, req.body);
    return { status: 200, body: { data: row } };
  }
  if (req.method === 'DELETE') {
    expenses = expenses.filter((e) => e !== row);
    return { status: 200, body: { message: 'Expense deleted.' } };
  }
  return { status: 404, body: { message: 'no route' } };
}

const harness = setUpPageHarness(handle, () => {
  expenses = [
    {
      _id: 'e100',
      title: 'NEPA bill',
      category: 'utility',
      amount: 12000.25,
      date: '2026-12-01',
      branchId: { _id: 'b1', branchName: 'Aba Main' },
      createdBy: { name: 'Chidi' },
    },
    { _id: 'e101', title: 'Diesel', category: 'operations', amount: 8000, date: '2026-12-02' },
    { _id: 'e102', title: 'Posters', category: 'marketing', amount: 1500.5, date: '2026-12-03' },
  ];
  nextId = 1;
  refuse = null;
  useAuthStore.setState({ user: { _id: 'u1', role: 'BUSINESS_OWNER', branchId: 'b1' } });
});
const { service: stub, goOffline, goOnline, toasts } = harness;

const rowOf = (title: string) => screen.getByText(title).closest('tr')!;
const summary = (label: string) => screen.getByLabelText(label).textContent;
const field = (name: string) =>
  screen.getByRole('dialog').querySelector(`[name="${name}"]`) as HTMLInputElement;
const type = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });
const submit = () => fireEvent.submit(screen.getByRole('dialog').querySelector('form')!);

async function openPage() {
  render(<ExpensesPage />);
  await screen.findByText('NEPA bill');
}

async function openAdd() {
  fireEvent.click(screen.getByText('+ Add Expense'));
  await screen.findByText('Add New Expense');
}

describe('Expenses page', () => {
  it('lists each expense and adds the page up exactly, per category', async () => {
    await openPage();
    expect(rowOf('NEPA bill').textContent).toContain('Aba Main');
    expect(rowOf('NEPA bill').textContent).toContain('Chidi');
    expect(rowOf('Diesel').textContent).toContain('System');
    expect(summary('Total (this page)')).toContain('₦21,500.75');
    expect(summary('Utilities')).toContain('₦12,000.25');
    expect(summary('Operations')).toContain('₦8,000');
  });

  it.each([
    // 23:30 UTC is already the next day in Lagos.
    ['2026-12-16T23:30:00Z', '2026-12-17'],
    ['2026-12-16T22:59:00Z', '2026-12-16'],
    ['2026-12-31T23:00:00Z', '2027-01-01'],
  ])('a new expense opened at %s is dated %s, the Lagos day', async (now, day) => {
    await openPage();
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-16T12:00:00Z'));
    await openAdd();
    expect(field('date').value).toBe('2026-12-16');
    fireEvent.click(screen.getByText('Cancel'));
    // The same window, opened again later: the day is worked out anew.
    vi.setSystemTime(new Date(now));
    await openAdd();
    expect(field('date').value).toBe(day);
    expect(field('branchId').value).toBe('b1');
  });

  it('records an expense with its amount as a number, and edits one', async () => {
    await openPage();
    await openAdd();
    type('title', 'Shop cleaning');
    type('amount', '700.5');
    type('date', '2026-12-05');
    submit();
    await waitFor(() => expect(toasts()).toContain('Expense recorded.'));
    await screen.findByText('Shop cleaning');
    const post = stub().requests.find((r) => r.method === 'POST')!;
    expect(post.body).toEqual({
      title: 'Shop cleaning',
      amount: 700.5,
      category: 'operations',
      description: '',
      date: '2026-12-05',
      branchId: 'b1',
    });
    expect(summary('Total (this page)')).toContain('₦22,201.25');

    fireEvent.click(within(rowOf('Diesel')).getByText('Edit'));
    expect(screen.getByText('Edit Expense')).toBeTruthy();
    expect(field('amount').value).toBe('8000');
    expect(field('date').value).toBe('2026-12-02');
    type('amount', '9000');
    submit();
    await waitFor(() => expect(toasts()).toContain('Expense updated.'));
    // Diesel and the new expense are both operations.
    await waitFor(() => expect(summary('Operations')).toContain('₦9,700.5'));
  });

  it.each([
    [{ status: 400, body: { message: ['amount must be more than zero'] } }, 'amount must be'],
    [{ status: 403, body: { message: 'You may not record expenses.' } }, 'You may not record'],
  ] as const)('a refused save keeps the dialog open and says why (%#)', async (answer, said) => {
    await openPage();
    await openAdd();
    type('title', 'Bribe');
    type('amount', '100');
    refuse = answer;
    submit();
    await waitFor(() => expect(toasts().some((t) => t.includes(said))).toBe(true));
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(field('title').value).toBe('Bribe');
    expect(screen.queryByText('Bribe')).toBeNull();
    expect(expenses).toHaveLength(3);
  });

  it('deletes only after confirming', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Posters')).getByText('Delete'));
    expect(screen.getByText('Delete "Posters"? This cannot be undone.')).toBeTruthy();
    fireEvent.click(screen.getByText('Cancel'));
    expect(stub().requests.some((r) => r.method === 'DELETE')).toBe(false);
    fireEvent.click(within(rowOf('Posters')).getByText('Delete'));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: /Delete/ }));
    await waitFor(() => expect(toasts()).toContain('Expense deleted.'));
    await waitFor(() => expect(summary('Total (this page)')).toContain('₦20,000.25'));
    expect(screen.queryByText('Posters')).toBeNull();
    expect(expenses.map((e) => e.title)).toEqual(['NEPA bill', 'Diesel']);
  });

  it('without a connection the new expense is a Pending Sync row, counted, and sent once', async () => {
    await openPage();
    goOffline();
    await openAdd();
    type('title', 'Generator repair');
    type('category', 'utility');
    type('amount', '2500');
    submit();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    const row = (await screen.findByText('Generator repair')).closest('tr')!;
    expect(within(row).getByText('Pending Sync')).toBeTruthy();
    expect(row.className).toBe('ledger-row-pending');
    expect(toasts()).toContain('No connection — change saved and will sync automatically.');
    expect(toasts()).not.toContain('Expense recorded.');
    expect(summary('Total (this page)')).toContain('₦24,000.75');
    expect(summary('Utilities')).toContain('₦14,500.25');

    goOnline();
    await act(() => mutationQueue.processQueue());
    await act(() => mutationQueue.processQueue());
    await waitFor(() => expect(rowOf('Generator repair').className).toBe(''));
    expect(screen.queryByText('Pending Sync')).toBeNull();
    expect(stub().requests.filter((r) => r.method === 'POST')).toHaveLength(1);
    expect(expenses.map((e) => e.title)).toContain('Generator repair');
  });
});
