import { describe, expect, it } from 'vitest';
import {
  accountToResolve,
  initialPaymentForm,
  methodLine,
  paymentToSend,
  unwrapList,
  withAccountNumber,
  withBank,
  withCurrency,
  withField,
  withKind,
  type PaymentForm,
  type PaymentMethod,
} from './payment-form';

const gtb = { code: '058', name: 'Guaranty Trust Bank' };
const zenith = { code: '057', name: 'Zenith Bank' };

/** A Nigerian account with a resolved name. */
const resolved = (): PaymentForm =>
  withField(
    withAccountNumber(withBank(initialPaymentForm(), gtb), '0123456785'),
    'accountName',
    'ADA OBI',
  );

describe('payment method form', () => {
  it.each([
    ['0123456785', '0123456785'],
    ['01a23-456 785', '0123456785'],
    ['012345678599', '0123456785'],
    ['abc', ''],
  ])('keeps only digits, ten at most: %s', (typed, kept) => {
    expect(withAccountNumber(initialPaymentForm(), typed).fields.accountNumber).toBe(kept);
  });

  it.each<[string, (f: PaymentForm) => PaymentForm, string | undefined]>([
    ['another bank drops the resolved name', (f) => withBank(f, zenith), undefined],
    ['no bank drops it too', (f) => withBank(f, undefined), undefined],
    ['another number drops it', (f) => withAccountNumber(f, '0123456784'), undefined],
    ['the same number typed again keeps it', (f) => withAccountNumber(f, '0123456785'), 'ADA OBI'],
    ['the currency does not touch it', (f) => withCurrency(f, 'usd'), 'ADA OBI'],
  ])('%s', (_name, change, name) => {
    expect(change(resolved()).fields.accountName).toBe(name);
  });

  it('a kind switch and back clears the bank, the number and the name', () => {
    const back = withKind(withKind(resolved(), 'tag_payment'), 'nigerian_bank');
    expect(back.fields).toEqual({});
    expect(back.type).toBe('nigerian_bank');
  });

  it.each<[string, PaymentForm, boolean]>([
    ['a whole account', resolved(), true],
    ['nine digits', withAccountNumber(withBank(initialPaymentForm(), gtb), '012345678'), false],
    ['no bank', withAccountNumber(initialPaymentForm(), '0123456785'), false],
    ['another kind', { ...resolved(), type: 'custom' }, false],
  ])('resolves %s: %s', (_name, form, resolves) => {
    expect(accountToResolve(form) !== null).toBe(resolves);
  });

  it('sends only the members filled in, the currency in capitals, an emptied one empty', () => {
    const form = withField(
      withField(withKind(initialPaymentForm(), 'wallet'), 'walletAddress', 'TX1'),
      'network',
      '',
    );
    expect(paymentToSend(withCurrency(form, 'usd'))).toEqual({
      type: 'wallet',
      currency: 'USD',
      isDefault: false,
      fields: { walletAddress: 'TX1' },
    });
    expect(paymentToSend(withCurrency(form, '')).currency).toBe('');
    expect(paymentToSend(resolved()).fields).toEqual({
      bankCode: '058',
      bankName: 'Guaranty Trust Bank',
      accountNumber: '0123456785',
      accountName: 'ADA OBI',
    });
  });

  const method = (
    type: string,
    fields: Record<string, string>,
    currency = 'NGN',
  ): PaymentMethod => ({
    _id: '1',
    type,
    currency,
    isDefault: false,
    fields,
  });
  it.each<[PaymentMethod, string]>([
    [
      method('nigerian_bank', { bankName: 'GTB', accountNumber: '0123456785', accountName: 'ADA' }),
      'GTB · 0123456785 · ADA (NGN)',
    ],
    [
      method('international_bank', { bankName: 'Barclays', iban: 'GB1', swiftCode: 'S' }, 'GBP'),
      'Barclays · GB1 (GBP)',
    ],
    [
      method('international_bank', { bankName: 'Barclays', swiftCode: 'BARCGB22' }, 'USD'),
      'Barclays · BARCGB22 (USD)',
    ],
    [method('tag_payment', { appName: 'Opay', tagName: 'ada' }), 'Opay · @ada (NGN)'],
    [method('wallet', { walletAddress: 'TX1' }, 'USDT'), ' · TX1 (USDT)'],
    [method('custom', { instruction: 'Pay at the till' }), 'Pay at the till (NGN)'],
  ])('lists %j as %s', (m, line) => {
    expect(methodLine(m)).toBe(line);
  });

  it.each<[unknown, number]>([
    [{ data: [method('custom', {})] }, 1],
    [[method('custom', {}), method('custom', {})], 2],
    [{ data: 'nope' }, 0],
    [null, 0],
  ])('reads the list from %j', (body, n) => {
    expect(unwrapList(body).length).toBe(n);
  });
});
