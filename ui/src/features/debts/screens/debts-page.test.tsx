import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { Debt } from '@/core/records/debts/debt';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import DebtsPage from './debts-page';

// A small stateful stand-in for /debts that works the figures out as the
// service does; the real routes are tested in the service.
let debts: Debt[] = [];
let nextId = 1;

function settle(d: Debt) {
  d.remainingAmount = Number(d.amount) - Number(d.paidAmount);
  d.status =
    Number(d.remainingAmount) <= 0
      ? 'PAID'
      : Number(d.paidAmount) > 0
        ? 'PARTIALLY_PAID'
        : 'UNPAID';
}

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/debts' && req.method === 'GET') {
    const data = debts.filter((d) => d.type === params.get('type'));
    return {
      status: 200,
      body: { data, meta: { total: data.length, page: 1, lastPage: 1, limit: 20 } },
    };
  }
  if (path === '/debts' && req.method === 'POST') {
    const body = req.body as Debt;
    if (!(Number(body.amount) > 0))
      return { status: 400, body: { message: ['amount must be more than zero'] } };
    const d: Debt = { ...body, _id: `d${nextId++}`, paidAmount: 0 };
    settle(d);
    debts.push(d);
    return { status: 201, body: { data: d } };
  }
  const m = /^\/debts\/([^/]+)(\/repay|\/add-debt)?$/.exec(path!);
  const d = m && debts.find((x) => x._id === m[1]);
  if (!d) return { status: 404, body: { message: 'Debt not found.' } };
  const amount = Number((req.body as { amount?: number } | undefined)?.amount);
  if (m[2] === '/repay') {
    if (amount > Number(d.remainingAmount))
      return {
        status: 400,
        body: { message: `The repayment is more than the ₦${d.remainingAmount} still owed.` },
      };
    d.paidAmount = Number(d.paidAmount) + amount;
    settle(d);
    return { status: 200, body: { data: d } };
  }
  if (m[2] === '/add-debt') {
    d.amount = Number(d.amount) + amount;
    settle(d);
    return { status: 200, body: { data: d } };
  }
  if (req.method === 'DELETE') {
    debts = debts.filter((x) => x !== d);
    return { status: 200, body: { message: 'Debt deleted.' } };
  }
  return { status: 404, body: { message: 'no route' } };
}

const harness = setUpPageHarness(handle, () => {
  debts = [
    {
      _id: 'r1',
      type: 'RECEIVABLE',
      partyName: 'Amaka Eze',
      amount: 5000,
      paidAmount: 1200,
      remainingAmount: 3800,
      status: 'PARTIALLY_PAID',
      dueDate: '2020-01-31',
    },
    {
      _id: 'r2',
      type: 'RECEIVABLE',
      partyName: 'Tunde Bakare',
      amount: 900,
      paidAmount: 900,
      remainingAmount: 0,
      status: 'PAID',
      dueDate: '2020-01-31',
    },
    {
      _id: 'p1',
      type: 'PAYABLE',
      partyName: 'Dangote Depot',
      amount: 250000,
      paidAmount: 0,
      remainingAmount: 250000,
      status: 'UNPAID',
    },
  ];
  nextId = 1;
});
const { service: stub, goOffline, goOnline, toasts } = harness;

const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const cells = (name: string) => [...rowOf(name).cells].map((c) => c.textContent);
const field = (name: string) =>
  screen.getByRole('dialog').querySelector(`[name="${name}"]`) as HTMLInputElement;
const type = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });
const submit = () => fireEvent.submit(screen.getByRole('dialog').querySelector('form')!);

async function openPage(ledger: 'debtors' | 'creditors', first: string) {
  render(<DebtsPage ledger={ledger} />);
  await screen.findByText(first);
}

async function repay(name: string, amount: string, note = '') {
  fireEvent.click(within(rowOf(name)).getByText('Log Repayment'));
  await screen.findByText(`Log Repayment — ${name}`);
  type('amount', amount);
  if (note) type('note', note);
  submit();
}

describe('Debtors and Creditors page', () => {
  it.each([
    ['debtors', 'Debtors (Accounts Receivable)', 'Amaka Eze', 'Dangote Depot', 'RECEIVABLE'],
    ['creditors', 'Creditors (Accounts Payable)', 'Dangote Depot', 'Amaka Eze', 'PAYABLE'],
  ] as const)('the %s page lists its own kind only', async (ledger, title, own, other, kind) => {
    await openPage(ledger, own);
    expect(screen.getByText(title)).toBeTruthy();
    expect(screen.queryByText(other)).toBeNull();
    const asked = stub().requests.find((r) => r.path.startsWith('/debts'))!;
    expect(new URLSearchParams(asked.path.split('?')[1]).get('type')).toBe(kind);
  });

  it('shows each debt with its figures, status, and overdue only while unpaid', async () => {
    await openPage('debtors', 'Amaka Eze');
    const amaka = cells('Amaka Eze');
    expect(amaka.slice(0, 5)).toEqual([
      'Amaka Eze',
      '₦5,000',
      '₦1,200',
      '₦3,800',
      'Partially Paid',
    ]);
    expect(amaka[5]).toContain('⚠');
    const tunde = cells('Tunde Bakare');
    expect(tunde[4]).toBe('Paid');
    expect(tunde[5]).not.toContain('⚠');
    // A paid debt offers no repayment.
    expect(within(rowOf('Tunde Bakare')).queryByText('Log Repayment')).toBeNull();
  });

  it('logs a repayment, leaving an empty note out, and the row reads Paid', async () => {
    await openPage('debtors', 'Amaka Eze');
    await repay('Amaka Eze', '3800');
    expect(screen.getByText('Remaining: ₦3,800')).toBeTruthy();
    await waitFor(() => expect(toasts()).toContain('Repayment logged.'));
    await waitFor(() => expect(cells('Amaka Eze')[4]).toBe('Paid'));
    expect(cells('Amaka Eze')[3]).toBe('₦0');
    const sent = stub().requests.find((r) => r.path.endsWith('/repay'))!;
    expect(Object.keys(sent.body as object).sort()).toEqual(['amount', 'date']);
    expect((sent.body as { amount: number }).amount).toBe(3800);
  });

  it('a repayment over what is owed is refused: the dialog stays with the message', async () => {
    await openPage('debtors', 'Amaka Eze');
    await repay('Amaka Eze', '4000');
    await waitFor(() => expect(toasts().some((t) => t.includes('₦3800 still owed'))).toBe(true));
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(cells('Amaka Eze')[3]).toBe('₦3,800');
  });

  it('records a creditor and refuses a zero amount, keeping the form', async () => {
    await openPage('creditors', 'Dangote Depot');
    fireEvent.click(screen.getByText('+ Add Creditor'));
    type('partyName', 'Flour Mills Apapa');
    type('amount', '0');
    type('dueDate', '2027-01-31');
    submit();
    await waitFor(() =>
      expect(toasts().some((t) => t.includes('amount must be more than zero'))).toBe(true),
    );
    expect(field('partyName').value).toBe('Flour Mills Apapa');
    type('amount', '120000.5');
    submit();
    await waitFor(() => expect(toasts()).toContain('Add Creditor recorded.'));
    await screen.findByText('Flour Mills Apapa');
    expect(cells('Flour Mills Apapa').slice(1, 5)).toEqual([
      '₦120,000.5',
      '₦0',
      '₦120,000.5',
      'Unpaid',
    ]);
    expect(debts.find((d) => d.partyName === 'Flour Mills Apapa')!.type).toBe('PAYABLE');
  });

  it('deletes only after confirming', async () => {
    await openPage('debtors', 'Amaka Eze');
    fireEvent.click(within(rowOf('Tunde Bakare')).getByText('Delete'));
    expect(
      screen.getByText('Delete this record for "Tunde Bakare"? This cannot be undone.'),
    ).toBeTruthy();
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toasts()).toContain('Record deleted.'));
    await waitFor(() => expect(screen.queryByText('Tunde Bakare')).toBeNull());
    expect(debts.map((d) => d._id)).toEqual(['r1', 'p1']);
  });

  it('offline, an over-repayment reads ₦0 and Paid as Pending Sync, and is sent once', async () => {
    await openPage('debtors', 'Amaka Eze');
    goOffline();
    await repay('Amaka Eze', '5000', 'Cash at the door');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await waitFor(() =>
      expect(within(rowOf('Amaka Eze')).queryByText('Pending Sync')).toBeTruthy(),
    );
    expect(cells('Amaka Eze')[3]).toBe('₦0');
    expect(cells('Amaka Eze')[4]).toContain('Paid');
    expect(toasts()).toContain('No connection — change saved and will sync automatically.');
    expect(toasts()).not.toContain('Repayment logged.');

    // The service refuses the queued over-repayment; it is not sent again.
    goOnline();
    await act(() => mutationQueue.processQueue());
    await act(() => mutationQueue.processQueue());
    expect(stub().requests.filter((r) => r.path.endsWith('/repay'))).toHaveLength(1);
  });
});
