import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { jsPDF } from 'jspdf';
import {
  afterAll,
  afterEach,
  beforeAll,
  beforeEach,
  describe,
  expect,
  it,
  onTestFinished,
  vi,
} from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { resetOutbox } from '@/offline/outbox/outbox';
import { indexedDbStorage } from '@/offline/outbox/outbox-storage';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import { useSyncStore } from '@/offline/sync/sync-store';
import DocumentsPage from './documents-page';

let service: StubService;
let paymentMethods: StubAnswer = { status: 404, body: { message: 'Not found' } };

beforeAll(async () => {
  service = await startStubService((req) =>
    req.path.startsWith('/business-payment-methods') ? paymentMethods : { status: 201, body: {} },
  );
});
afterAll(() => service.close());

const initial = useSyncStore.getState();
beforeEach(async () => {
  localStorage.clear();
  await resetOutbox(indexedDbStorage());
  useSyncStore.setState({ ...initial, collections: { ...initial.collections } });
  service.requests.length = 0;
  paymentMethods = { status: 404, body: { message: 'Not found' } };
  pointApiClientAt(service.baseURL);
  signIn();
  useAuthStore.setState({
    businessProfile: { name: 'Eze Provisions', address: '12 Main Market, Onitsha' },
  });
  for (const level of ['log', 'warn', 'error'] as const) {
    vi.spyOn(console, level).mockImplementation(() => undefined);
  }
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const bodyRows = () => screen.queryAllByRole('row').slice(1);
const cellsOf = (row: HTMLElement) =>
  within(row)
    .getAllByRole('cell')
    .map((c) => c.textContent);

function fill(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

function createInvoice(client: string, amount: string, status = 'Pending') {
  fireEvent.click(screen.getByText('+ Create Invoice'));
  fill('Client Name', client);
  fill('Amount (₦)', amount);
  fill('Date', '2026-12-20');
  fill('Due Date', '2026-12-01');
  fill('Status', status);
  fireEvent.click(screen.getByText('Save Invoice'));
}

describe('Invoices page', () => {
  it('lists a new invoice at once after the older ones, whatever its dates, and sends it', async () => {
    useSyncStore.setState({
      collections: {
        ...useSyncStore.getState().collections,
        invoices: [
          {
            id: 'INV-1',
            client: 'Old',
            amount: 10,
            date: '2027-01-01',
            due: '2027-01-02',
            status: 'Paid',
          },
        ],
      },
    });
    render(<DocumentsPage kind="invoice" />);
    createInvoice('Ada Stores', '125000', 'Overdue');
    const rows = bodyRows();
    expect(rows).toHaveLength(2);
    const [number, ...rest] = cellsOf(rows[1]!);
    expect(number).toMatch(/^INV-\d{1,4}$/);
    expect(number).not.toBe('INV-1');
    expect(rest.slice(0, 5)).toEqual([
      'Ada Stores',
      '₦125,000',
      '2026-12-20',
      '2026-12-01',
      'Overdue',
    ]);
    expect(within(rows[1]!).getByText('Overdue').className).toBe('badge badge-danger');
    await waitFor(() =>
      expect(service.requests.map((r) => `${r.method} ${r.path}`)).toContain('POST /invoices'),
    );
    const sent = service.requests.find((r) => r.path === '/invoices')!.body as Record<
      string,
      unknown
    >;
    expect(sent).toMatchObject({
      id: number,
      client: 'Ada Stores',
      amount: 125000,
      due: '2026-12-01',
    });
    expect(typeof sent.createdAt).toBe('string');
  });

  it('a cleared amount shows 0 and saves an invoice of ₦0; a saved form starts again from the defaults', () => {
    render(<DocumentsPage kind="invoice" />);
    fireEvent.click(screen.getByText('+ Create Invoice'));
    fill('Amount (₦)', '500');
    fill('Amount (₦)', '');
    expect((screen.getByLabelText('Amount (₦)') as HTMLInputElement).value).toBe('0');
    fill('Client Name', 'Zero Ltd');
    fill('Date', '2026-12-20');
    fill('Due Date', '2026-12-21');
    fireEvent.click(screen.getByText('Save Invoice'));
    expect(cellsOf(bodyRows()[0]!)[2]).toBe('₦0');
    fireEvent.click(screen.getByText('+ Create Invoice'));
    expect((screen.getByLabelText('Client Name') as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText('Status') as HTMLSelectElement).value).toBe('Pending');
  });

  it('cancel keeps what was typed; the backdrop does not close the form', () => {
    render(<DocumentsPage kind="invoice" />);
    fireEvent.click(screen.getByText('+ Create Invoice'));
    fill('Client Name', 'Half typed');
    fireEvent.mouseDown(document.querySelector('.doc-form-backdrop')!);
    fireEvent.click(document.querySelector('.doc-form-backdrop')!);
    expect(screen.getByRole('dialog', { name: 'Create Invoice' })).toBeTruthy();
    fireEvent.click(screen.getByText('Cancel'));
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByText('+ Create Invoice'));
    expect((screen.getByLabelText('Client Name') as HTMLInputElement).value).toBe('Half typed');
  });

  it('exports a PDF naming the business, the client, the total and the payment methods when there are any', async () => {
    const saved: { name: string; text: string }[] = [];
    // Plugins on jsPDF.API take the place of the document's own methods, so
    // this replaces the save that would start a download with one that keeps
    // the PDF's text.
    const api = jsPDF.API as unknown as Record<string, unknown>;
    api.save = function (this: jsPDF, name?: string) {
      saved.push({ name: name ?? '', text: this.output() });
      return this;
    };
    onTestFinished(() => {
      delete api.save;
    });
    useSyncStore.setState({
      collections: {
        ...useSyncStore.getState().collections,
        invoices: [
          {
            id: 'INV-42',
            client: 'Ada Stores',
            amount: 125000.5,
            date: '2026-12-01',
            due: '2026-12-31',
            status: 'Pending',
          },
        ],
      },
    });
    render(<DocumentsPage kind="invoice" />);

    // No payment methods route yet (404): the PDF simply has none.
    fireEvent.click(screen.getByText('Export PDF'));
    await waitFor(() => expect(saved).toHaveLength(1));
    expect(saved[0]!.name).toBe('Invoice_INV-42.pdf');
    for (const text of [
      'Eze Provisions',
      '12 Main Market, Onitsha',
      'Ada Stores',
      'NGN 125,000.5',
      'INV-42',
    ]) {
      expect(saved[0]!.text).toContain(text);
    }
    expect(saved[0]!.text).not.toContain('Payment details');

    paymentMethods = {
      status: 200,
      body: {
        data: [
          { type: 'tag_payment', currency: 'NGN', fields: { appName: 'Opay', tagName: 'eze' } },
        ],
      },
    };
    await waitFor(() => expect(screen.getByText('Export PDF')).toBeTruthy());
    fireEvent.click(screen.getByText('Export PDF'));
    await waitFor(() => expect(saved).toHaveLength(2));
    expect(saved[1]!.text).toContain('Payment details');
    expect(saved[1]!.text).toContain('Opay');
    expect(saved[1]!.text).toContain('@eze');
  });

  it('deletes at once without asking, and only the row it was pressed on', () => {
    useSyncStore.setState({
      collections: {
        ...useSyncStore.getState().collections,
        estimates: [
          {
            id: 'EST-1',
            client: 'Keep',
            amount: 5,
            date: '2026-12-01',
            validity: '30 days',
            status: 'Pending',
          },
          {
            id: 'EST-2',
            client: 'Drop',
            amount: 6,
            date: '2026-12-01',
            validity: '7 days',
            status: 'Approved',
          },
        ],
      },
    });
    render(<DocumentsPage kind="estimate" />);
    expect(screen.getByText('Estimate #')).toBeTruthy();
    expect(screen.getByText('Validity')).toBeTruthy();
    fireEvent.click(within(bodyRows()[1]!).getByText('Delete'));
    expect(bodyRows().map((r) => cellsOf(r)[1])).toEqual(['Keep']);
    expect(useSyncStore.getState().collections.estimates!.map((d) => d.id)).toEqual(['EST-1']);
  });

  it('the estimate form starts with a validity of 30 days and the estimate statuses', () => {
    render(<DocumentsPage kind="estimate" />);
    expect(screen.getByText('No estimates found. Create one!')).toBeTruthy();
    fireEvent.click(screen.getByText('+ New Estimate'));
    expect((screen.getByLabelText('Validity (e.g. 14 days)') as HTMLInputElement).value).toBe(
      '30 days',
    );
    const options = within(screen.getByLabelText('Status')).getAllByRole('option');
    expect(options.map((o) => o.textContent)).toEqual(['Pending', 'Approved', 'Rejected']);
  });
});
