import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastStore } from '@/core/notify/toast-store';
import {
  pointApiClientAt,
  signIn,
  startStubService,
  type RecordedRequest,
  type StubAnswer,
  type StubService,
} from '@/offline/test-support/stub-service';
import OrderDetailsPage, { ORDER_LOAD_FAILED_TEXT } from './order-details-page';

const partSale = {
  _id: '65f0c2a1b3d4e5f6c9d0e1f2',
  createdAt: '2024-05-01T09:00:00.000Z',
  customerName: 'Ada Obi',
  branchId: { _id: 'b1', branchName: 'Ikeja' },
  cashierId: { _id: 'u1', name: 'Bola' },
  paymentMethod: 'partial',
  items: [
    {
      itemId: { _id: 'i1', name: 'Peak Milk' },
      packageType: 'carton',
      quantity: 1.25,
      sellingPrice: 12000,
      discount: 500,
    },
    { name: 'Sugar', packageType: 'piece', quantity: 3, sellingPrice: 150, discount: 0 },
  ],
  globalDiscount: 200,
  totalAmount: 14750,
  amountPaid: 10000,
  balanceAmount: 4750,
};

let answer: StubAnswer;
const handle = (req: RecordedRequest): StubAnswer =>
  req.path === `/sales/${partSale._id}`
    ? answer
    : { status: 404, body: { message: 'Sale not found' } };

let service: StubService;
beforeAll(async () => {
  service = await startStubService(handle);
});
afterAll(() => service.close());
beforeEach(() => {
  answer = { status: 200, body: { data: partSale } };
  pointApiClientAt(service.baseURL);
  signIn();
  useToastStore.setState({ toasts: [] });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const tabId = `sale_detail:${partSale._id}`;

describe('Order details page', () => {
  it('shows the sale, its lines and what is still owed', async () => {
    const openTab = vi.fn();
    render(<OrderDetailsPage tabId={tabId} params={{ saleId: partSale._id }} openTab={openTab} />);
    expect(screen.getByText('Loading order…')).toBeTruthy();
    await screen.findByText('Order C9D0E1F2');
    expect(screen.getByText('PARTIAL').className).toBe('badge badge-warning');
    for (const [label, value] of [
      ['Customer', 'Ada Obi'],
      ['Branch', 'Ikeja'],
      ['Cashier', 'Bola'],
    ]) {
      expect(screen.getByText(label!).nextElementSibling!.textContent).toBe(value);
    }
    const milk = screen.getByText('Peak Milk').closest('tr')!;
    expect([...milk.cells].map((c) => c.textContent)).toEqual([
      'Peak Milk',
      'carton',
      '1.25',
      '₦12,000',
      '-₦500',
      '₦14,500',
    ]);
    const sugar = screen.getByText('Sugar').closest('tr')!;
    expect(sugar.cells[4]!.textContent).toBe('—');

    const summary = within(screen.getByLabelText('Order summary'));
    const value = (label: string) => summary.getByText(label).nextElementSibling!.textContent;
    expect(value('Subtotal')).toBe('₦15,450');
    expect(value('Discount')).toBe('-₦200');
    expect(value('Total')).toBe('₦14,750');
    expect(value('Amount Paid')).toBe('₦10,000');
    expect(value('Balance Owed')).toBe('₦4,750');
    expect(summary.queryByText('Cash')).toBeNull();

    fireEvent.click(screen.getByText('Back'));
    expect(openTab).toHaveBeenCalledWith('sales_history');
    fireEvent.click(screen.getByText('Print Receipt'));
    expect(screen.getByRole('dialog', { name: 'Receipt' })).toBeTruthy();
  });

  it('reports a failed load once and shows that there is no order', async () => {
    answer = { status: 500, body: {} };
    render(<OrderDetailsPage tabId={tabId} params={{}} />);
    await screen.findByText('Order not found.');
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual([ORDER_LOAD_FAILED_TEXT]);
  });
});
