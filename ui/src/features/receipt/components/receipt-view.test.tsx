import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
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
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const paper = () => document.getElementById('printable-receipt')!;
const pageRule = () => document.querySelector('style[data-receipt-page]')?.textContent ?? null;
const PAGE_RULE = /^@page \{ size: 80mm \d+mm; margin: 0; \}$/;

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

  it.each([
    ['the "Print Receipt" button', () => fireEvent.click(screen.getByText('Print Receipt'))],
    ['Enter', () => fireEvent.keyDown(window, { key: 'Enter' })],
    ['a print started elsewhere', () => window.dispatchEvent(new Event('beforeprint'))],
  ])('a print by %s right after the receipt opens finds the page sized', (_how, start) => {
    const rules: (string | null)[] = [];
    render(
      <ReceiptView
        sale={{ _id: 's4', invoiceNo: 'INV-0043' }}
        onClose={() => undefined}
        print={() => rules.push(pageRule())}
      />,
    );
    start();
    if (rules.length === 0) rules.push(pageRule());
    expect(rules).toHaveLength(1);
    expect(rules[0]).toMatch(PAGE_RULE);
  });

  it('sizes the page and takes the focus once on screen, and drops the size on closing', async () => {
    const { unmount } = render(<ReceiptView sale={{ _id: 's5' }} onClose={() => undefined} />);
    const card = screen.getByRole('dialog', { name: 'Receipt' });
    await vi.waitFor(() => {
      expect(pageRule()).toMatch(PAGE_RULE);
      expect(document.activeElement).toBe(card);
    });
    expect(document.querySelectorAll('style[data-receipt-page]')).toHaveLength(1);
    unmount();
    expect(pageRule()).toBeNull();
  });

  it('converts a logo once: opened again, the receipt shows the converted logo at once', async () => {
    // A 1 × 1 PNG, served over real HTTP, counting how often it is asked for.
    const png = Buffer.from(
      'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
      'base64',
    );
    let served = 0;
    const server = createServer((_req, res) => {
      served += 1;
      res.writeHead(200, { 'Content-Type': 'image/png' });
      res.end(png);
    });
    await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
    try {
      const logo = `http://127.0.0.1:${(server.address() as AddressInfo).port}/ade-logo.png`;
      const converted = `data:image/png;base64,${png.toString('base64')}`;
      useAuthStore.setState({ businessProfile: { data: { name: 'Ade Stores', logo } } });
      const img = () => paper().querySelector('img')!.getAttribute('src');

      const first = render(<ReceiptView sale={{ _id: 's6' }} onClose={() => undefined} />);
      expect(img()).toBe(logo);
      await vi.waitFor(() => expect(img()).toBe(converted));
      first.unmount();

      render(<ReceiptView sale={{ _id: 's7' }} onClose={() => undefined} />);
      expect(img()).toBe(converted);
      expect(served).toBe(1);
    } finally {
      await new Promise<void>((ok) => server.close(() => ok()));
    }
  });
});
