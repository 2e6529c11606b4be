import { describe, expect, it } from 'vitest';
import { documentFileName, documentPdfContent, paymentMethodText } from './document-pdf';

describe('payment methods in the PDF', () => {
  it.each([
    [
      {
        type: 'nigerian_bank',
        currency: 'NGN',
        fields: { bankName: 'GTBank', accountNumber: '0123456789', accountName: 'Eze Provisions' },
      },
      'GTBank · 0123456789 · Eze Provisions (NGN)',
    ],
    [
      {
        type: 'international_bank',
        label: 'USD account',
        currency: 'USD',
        fields: { bankName: 'Citi', swiftCode: 'CITIUS33', accountName: 'Eze' },
      },
      'USD account: Citi · CITIUS33 · Eze (USD)',
    ],
    [
      { type: 'tag_payment', currency: 'NGN', fields: { appName: 'Opay', tagName: 'ezeprov' } },
      'Opay · @ezeprov (NGN)',
    ],
    [
      { type: 'wallet', currency: 'USDT', fields: { network: 'TRC20', walletAddress: 'T9x' } },
      'TRC20 · T9x (USDT)',
    ],
    [
      { type: 'custom', currency: 'NGN', fields: { instruction: 'Pay at the shop' } },
      'Pay at the shop (NGN)',
    ],
    [{ type: 'nigerian_bank', currency: 'NGN', fields: {} }, null],
    [null, null],
    ['GTBank', null],
  ])('%j', (method, text) => {
    expect(paymentMethodText(method)).toBe(text);
  });
});

describe('what the PDF of a document says', () => {
  const profile = {
    name: 'Eze Provisions',
    address: '12 Main Market, Onitsha',
    phone: '0803',
    email: '',
  };

  it('carries the business, the client, the dates, the line, the total and the payment methods', () => {
    const content = documentPdfContent(
      'invoice',
      {
        id: 'INV-42',
        client: 'Ada Stores',
        amount: 125000.5,
        date: '2026-12-01',
        due: '2026-12-31',
        status: 'Pending',
      },
      profile,
      [
        { type: 'custom', currency: 'NGN', fields: { instruction: 'Cash on delivery' } },
        { type: 'custom' },
      ],
      'data:image/png;base64,AAAA',
    );
    expect(content).toEqual({
      fileName: 'Invoice_INV-42.pdf',
      title: 'INVOICE',
      number: 'INV-42',
      business: {
        name: 'Eze Provisions',
        lines: ['12 Main Market, Onitsha', '0803'],
        logo: 'data:image/png;base64,AAAA',
      },
      details: [
        ['Client', 'Ada Stores'],
        ['Date', '2026-12-01'],
        ['Due Date', '2026-12-31'],
        ['Status', 'Pending'],
      ],
      lines: [{ description: 'Invoice INV-42 for Ada Stores', amount: 'NGN 125,000.5' }],
      total: 'NGN 125,000.5',
      payment: ['Cash on delivery (NGN)'],
    });
  });

  it('names an estimate its validity, and leaves out what the business has not set', () => {
    const content = documentPdfContent(
      'estimate',
      {
        id: 'EST-7',
        client: 'Bayo',
        amount: 0,
        date: '2026-12-02',
        validity: '30 days',
        status: 'Approved',
      },
      null,
      [],
      null,
    );
    expect(content.details[2]).toEqual(['Valid for', '30 days']);
    expect(content.business.lines).toEqual([]);
    expect(content.business.logo).toBeNull();
    expect(content.payment).toEqual([]);
    expect(content.total).toBe('NGN 0');
    expect(content.fileName).toBe('Estimate_EST-7.pdf');
  });

  it.each([
    ['INV-42', 'Invoice_INV-42.pdf'],
    ['INV/../x y', 'Invoice_INV_.._x_y.pdf'],
  ])('file name of %j', (id, name) => {
    expect(documentFileName('invoice', id)).toBe(name);
  });
});
