import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { formatNaira } from '@/core/format';
import type { Sale } from '@/core/records/sales/sale';
import { useAuthStore } from '@/core/session/auth-store';
import { ReceiptView } from './receipt-view';

const LOGO = 'data:image/png;base64,iVBORw0KGgo=';

beforeEach(() => {
  useAuthStore.setState({
    user: { _id: 'u1', name: 'Bola', branchId: 'b1' },
    businessProfile: {
      data: {
        name: 'Ade Stores',
        logo: LOGO,
        branches: [{ _id: 'b1', name: 'Ikeja', address: '1 Allen Ave', phone: '0801', email: '' }],
      },
    },
  });
  document.title = 'Mercavolt';
});
afterEach(cleanup);

const paper = () => document.getElementById('printable-receipt')!;

describe('receipt view', () => {
  it('prints with the document titled after the invoice, then puts the title back', () => {
    const titles: string[] = [];
    render(
      <ReceiptView
        sale={{ _id: 's1', invoiceNo: 'INV-0042' }}
        onClose={() => undefined}
        print={() => titles.push(document.title)}
      />,
    );
    fireEvent.click(screen.getByText('Print Receipt'));
    expect(titles).toEqual(['Receipt_INV-0042']);
    expect(document.title).toBe('Mercavolt');
  });

  it('draws the business, branch, lines and a split payment', () => {
    const sale: Sale = {
      _id: '65f0c2a1b3d4e5f6a7b8c9d0',
      createdAt: '2025-05-01T09:30:00Z',
      customerName: 'ngozi okafor',
      customerPhone: '0803',
      totalAmount: 2300,
      totalDiscount: 200,
      paymentMethod: 'bank',
      isSplitPayment: true,
      splitPayment: { cash: 1300, bank: 1000 },
      items: [
        {
          name: 'Rice',
          quantity: 2.5,
          sellingPrice: 1000,
          discount: 200,
          packageType: 'carton',
          category: '{"name":"Grains"}',
        },
      ],
    };
    render(<ReceiptView sale={sale} onClose={() => undefined} />);
    const text = paper().textContent!;
    for (const expected of [
      'Ade Stores',
      'Ikeja',
      '1 Allen Ave',
      'Tel: 0801',
      'Served By: Bola',
      'A7B8C9D0',
      'ngozi okafor',
      'carton | Grains',
      `${formatNaira(1000)}${formatNaira(2300)}`,
      `Total Discount${formatNaira(-200)}`,
      `TOTAL${formatNaira(2300)}`,
      'Paid via bank',
      `Cash: ${formatNaira(1300)}`,
      `Bank: ${formatNaira(1000)}`,
      'Thank you for your patronage!',
    ]) {
      expect(text).toContain(expected);
    }
    expect(text).not.toContain('Email:');
    expect(text).not.toContain('Upload your logo');
    expect(paper().querySelector('img')!.getAttribute('src')).toBe(LOGO);
  });

  it.each([
    ['partial', 'Partial Paid', 'Paid'],
    ['debt', 'Recorded as Debt', 'Paid so far'],
  ])('a %s sale shows its paid amount and balance', (method, title, paidRow) => {
    render(
      <ReceiptView
        sale={{ _id: 's2', paymentMethod: method, amountPaid: 400, balanceAmount: 600 }}
        onClose={() => undefined}
      />,
    );
    const box = screen.getByText(title).parentElement!;
    expect(within(box).getByText(paidRow).nextSibling!.textContent).toBe(formatNaira(400));
    expect(within(box).getByText(formatNaira(600)).className).toBe('receipt-owed');
  });

  it('a queued sale carries the pending notice outside what prints; no own logo shows the hint', () => {
    useAuthStore.setState({ businessProfile: null });
    render(
      <ReceiptView
        sale={{ _id: 'PENDING-1714555800000', invoiceNo: 'PENDING-1714555800000' }}
        onClose={() => undefined}
      />,
    );
    const notice = screen.getByText('⚠ PENDING SYNC — will upload once back online');
    expect(notice.classList.contains('no-print')).toBe(true);
    expect(paper().contains(notice)).toBe(false);
    expect(within(paper()).getByText('PENDING-1714555800000')).toBeTruthy();
    const hint = screen.getByText(
      'Upload your logo in Settings to use your custom receipt branding.',
    );
    expect(hint.classList.contains('no-print')).toBe(true);
    // With no logo of the business's own, the product logo stands in.
    expect(paper().querySelector('img')!.getAttribute('src')).toMatch(/logo/);
  });

  it('draws nothing without a sale, and closes on "Close"', () => {
    const { container } = render(<ReceiptView sale={null} onClose={() => undefined} />);
    expect(container.innerHTML).toBe('');
    expect(document.querySelector('.receipt-modal-overlay')).toBeNull();
    const onClose = vi.fn();
    render(<ReceiptView sale={{ _id: 's3' }} onClose={onClose} />);
    fireEvent.click(screen.getByText('Close'));
    expect(onClose).toHaveBeenCalledOnce();
  });
});
