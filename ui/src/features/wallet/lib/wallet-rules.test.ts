import { describe, expect, it } from 'vitest';
import {
  accountDigits,
  bankLine,
  beneficiaryOf,
  categoryOf,
  executionId,
  hasBankDetails,
  maskAccount,
  payoutFigures,
  statusTone,
  withdrawalProblem,
} from './wallet-rules';

describe('checking a withdrawal before it is sent', () => {
  it.each([
    ['500', 8000, true, 'Minimum withdrawal is ₦1,000.'],
    ['', 8000, true, 'Minimum withdrawal is ₦1,000.'],
    ['0', 8000, true, 'Minimum withdrawal is ₦1,000.'],
    ['abc', 8000, true, 'Minimum withdrawal is ₦1,000.'],
    ['999.99', 8000, true, 'Minimum withdrawal is ₦1,000.'],
    ['9000', 8000, true, 'Amount exceeds available balance.'],
    ['1000', undefined, true, 'Amount exceeds available balance.'],
    // The minimum is checked before the balance, and the balance before the account.
    ['500', 0, false, 'Minimum withdrawal is ₦1,000.'],
    ['9000', 8000, false, 'Amount exceeds available balance.'],
    ['1000', 8000, false, 'Add your bank details first.'],
    ['1000', 1000, true, null],
    ['8000', 8000, true, null],
  ] as const)('%s naira with %s available (bank known: %s): %s', (typed, available, bank, want) => {
    expect(withdrawalProblem(typed, available, bank)).toBe(want);
  });
});

describe('how accounts and records read', () => {
  it.each([
    ['0123456789', '••••6789'],
    ['6789', '••••6789'],
    ['', '—'],
    [undefined, '—'],
    [null, '—'],
  ])('account number %j is masked as %s', (number, shown) => {
    expect(maskAccount(number)).toBe(shown);
  });

  it('writes a bank line with the masked number, also for a partial record', () => {
    expect(bankLine({ bankName: 'GTBank', accountNumber: '0123456789' })).toBe('GTBank · ••••6789');
    expect(bankLine(null)).toBe(' · —');
  });

  it.each([
    [null, false],
    [{}, false],
    [{ bankName: '', accountNumber: '' }, false],
    [{ bankName: 'GTBank', bankCode: '058', accountNumber: '0123456789' }, true],
  ])('bank details %j are known: %s', (details, known) => {
    expect(hasBankDetails(details)).toBe(known);
  });

  it.each([
    ['65f1c2d3e4a5b6c7d8e9f0a1', 'b6c7d8e9f0a1'],
    ['short', 'short'],
  ])('withdrawal %s has execution id %s', (id, shown) => {
    expect(executionId({ _id: id })).toBe(shown);
  });

  it.each([
    [{ businessId: { businessName: 'Ada Stores' }, referredUserId: { name: 'Ada' } }, 'Ada Stores'],
    [{ businessId: null, referredUserId: { name: 'Bola' } }, 'Bola'],
    [{ businessId: {}, referredUserId: null }, 'Internal Bonus'],
    [{}, 'Internal Bonus'],
  ])('earning %j is credited to %s', (earning, name) => {
    expect(beneficiaryOf(earning)).toBe(name);
  });

  it.each([
    [{ planType: 'AGG_INVITE_BO', iteration: 3 }, 'AGG_INVITE_BO · #3'],
    [{ planType: 'AGG_INVITE_BO', iteration: 0 }, 'AGG_INVITE_BO'],
    [{ planType: 'SIGNUP_BONUS', iteration: null }, 'SIGNUP_BONUS'],
  ])('earning %j is in category %s', (earning, category) => {
    expect(categoryOf(earning)).toBe(category);
  });

  it.each([
    ['AVAILABLE', 'success'],
    ['COMPLETED', 'success'],
    ['ON_HOLD', 'warning'],
    ['PENDING', 'warning'],
    ['REJECTED', 'danger'],
    ['WITHDRAWN', 'info'],
    ['SOMETHING_NEW', 'info'],
    [undefined, 'info'],
  ])('status %s has a %s badge', (status, tone) => {
    expect(statusTone(status)).toBe(tone);
  });
});

describe('payout figures', () => {
  it('counts completed amounts and pending requests only', () => {
    expect(
      payoutFigures([
        { amount: 5000, status: 'COMPLETED' },
        { amount: 2000, status: 'PENDING' },
        { amount: 1000, status: 'REJECTED' },
      ]),
    ).toEqual({ totalPayouts: 5000, pendingRequests: 1 });
  });

  it('sums to the kobo', () => {
    expect(
      payoutFigures([
        { amount: 1000.1, status: 'COMPLETED' },
        { amount: 1000.2, status: 'COMPLETED' },
      ]).totalPayouts,
    ).toBe(2000.3);
  });
});

it.each([
  ['01234abc56789', '0123456789'],
  ['012345678901', '0123456789'],
  ['01 23', '0123'],
])('an account number typed as %s keeps %s', (typed, kept) => {
  expect(accountDigits(typed)).toBe(kept);
});
