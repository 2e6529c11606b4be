import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { formatDate } from '@/core/format';
import { useAuthStore } from '@/core/session/auth-store';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { Earning, WalletBalance, Withdrawal } from '../lib/wallet-rules';
import WalletPage from './wallet-page';

// A stand-in for the wallet and commissions routes: each answer comes from
// the fixture below, and a path named in `failing` answers 500.
let balance: WalletBalance;
let earnings: Earning[];
let withdrawals: Withdrawal[];
let failing: Set<string>;
let names: Record<string, string>;

const BANKS = [
  { code: '058', name: 'GTBank' },
  { code: '044', name: 'Access Bank' },
];

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  if (failing.has(path!)) return { status: 500, body: { message: `${path} is down` } };
  switch (`${req.method} ${path}`) {
    case 'GET /wallet/balance':
      return { status: 200, body: balance };
    case 'GET /commissions/summary':
      return { status: 200, body: { totalEarned: 14000 } };
    case 'GET /commissions/history':
      return { status: 200, body: { data: earnings } };
    case 'GET /wallet/withdrawals':
      return { status: 200, body: { data: withdrawals } };
    case 'GET /wallet/banks':
      return { status: 200, body: BANKS };
    case 'GET /wallet/resolve-account': {
      const q = new URLSearchParams(query);
      const name = names[`${q.get('bankCode')}/${q.get('accountNumber')}`];
      return name
        ? { status: 200, body: { account_name: name } }
        : { status: 400, body: { message: 'Account not found.' } };
    }
    case 'PUT /wallet/bank-details': {
      const b = req.body as { bankCode: string; accountNumber: string };
      if (b.accountNumber === '9999999999')
        return { status: 400, body: { message: 'Bank lookup is unavailable.' } };
      const name = names[`${b.bankCode}/${b.accountNumber}`];
      return { status: 200, body: { ...b, bankName: 'Guaranty Trust Bank', accountName: name } };
    }
    case 'POST /wallet/withdraw': {
      const { amount } = req.body as { amount: number };
      if (amount === 7000)
        return { status: 409, body: { message: 'Amount exceeds available balance.' } };
      balance = { ...balance, availableBalance: balance.availableBalance! - amount };
      withdrawals = [
        { _id: 'aaaaaaaaaaaa000000000009', amount, status: 'PENDING', bankDetails: {} },
        ...withdrawals,
      ];
      return { status: 201, body: {} };
    }
  }
  return { status: 404, body: { message: 'no route' } };
}

const { service, toasts } = setUpPageHarness(handle, () => {
  balance = {
    availableBalance: 8000,
    onHoldBalance: 2500,
    isEligible: true,
    payingReferralCount: 2,
  };
  earnings = [
    {
      _id: 'e1',
      businessId: { businessName: 'Ada Stores' },
      planType: 'AGG_INVITE_BO',
      iteration: 3,
      amount: 1250,
      status: 'ON_HOLD',
      createdAt: '2026-11-02T10:00:00Z',
    },
    { _id: 'e2', planType: 'SIGNUP_BONUS', amount: 500, status: 'AVAILABLE' },
  ];
  withdrawals = [
    {
      _id: '65f1c2d3e4a5b6c7d8e9f0a1',
      amount: 5000,
      status: 'COMPLETED',
      bankDetails: { bankName: 'GTBank', accountNumber: '0123456789' },
      createdAt: '2026-11-05T09:00:00Z',
    },
    { _id: 'w2', amount: 2000, status: 'PENDING', bankDetails: { bankName: 'GTBank' } },
    { _id: 'w3', amount: 1000, status: 'REJECTED', bankDetails: { bankName: 'GTBank' } },
  ];
  failing = new Set();
  names = { '058/0123456789': 'ADA OBI', '058/0123456780': 'BOLA ADE' };
});

const withBank = {
  bankName: 'GTBank',
  bankCode: '058',
  accountNumber: '0123456789',
  accountName: 'ADA OBI',
};
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const card = (label: string) =>
  screen.getByText(label, { selector: '.wallet-card-label' }).closest('.finance-card')!;
const cells = (row: Element) => [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const sent = (method: string, path: string) =>
  service().requests.filter((r) => r.method === method && r.path.startsWith(path));
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function openPage(bankDetails: Record<string, unknown> | null = null) {
  useAuthStore.setState({ user: { _id: 'u1', role: 'BUSINESS_OWNER', bankDetails } });
  render(<WalletPage />);
  expect(screen.getByText('Loading wallet…')).toBeTruthy();
  await screen.findByText('Earnings Wallet');
}

describe('Wallet page', () => {
  it('shows the balances, the payout figures and both lists', async () => {
    await openPage(withBank);
    expect(
      sent('GET', '/')
        .map((r) => r.path)
        .sort(),
    ).toEqual([
      '/commissions/history',
      '/commissions/summary',
      '/wallet/balance',
      '/wallet/withdrawals',
    ]);
    expect(card('Available Balance').textContent).toBe('Available Balance₦8,000');
    expect(card('On Hold').textContent).toBe('On Hold₦2,500Releases upon referral payment');
    expect(card('Bank Details').textContent).toBe('Bank DetailsGTBank · ••••6789Edit bank details');
    expect(
      ['Gross Earnings', 'Total Payouts', 'Pending Requests', 'Settled Referrals'].map(
        (label) => card(label).textContent,
      ),
    ).toEqual([
      'Gross Earnings₦14,000',
      'Total Payouts₦5,000',
      'Pending Requests1',
      'Settled Referrals2',
    ]);
    expect(button('Withdraw Funds').disabled).toBe(false);
    expect(screen.queryByText(/You need at least one paying referral/)).toBeNull();

    expect(button('Earning Logs').getAttribute('aria-pressed')).toBe('true');
    expect(cells(screen.getByText('Ada Stores').closest('tr')!)).toEqual([
      'Ada Stores',
      'AGG_INVITE_BO · #3',
      '₦1,250',
      'ON_HOLD',
      formatDate('2026-11-02T10:00:00Z'),
    ]);
    const bonus = screen.getByText('Internal Bonus').closest('tr')!;
    expect(cells(bonus).slice(0, 4)).toEqual([
      'Internal Bonus',
      'SIGNUP_BONUS',
      '₦500',
      'AVAILABLE',
    ]);
    expect(within(bonus).getByText('AVAILABLE').className).toBe('badge badge-success');

    fireEvent.click(button('Withdrawals'));
    expect(button('Withdrawals').getAttribute('aria-pressed')).toBe('true');
    expect(cells(screen.getByText('b6c7d8e9f0a1').closest('tr')!)).toEqual([
      'b6c7d8e9f0a1',
      'GTBank · ••••6789',
      '-₦5,000',
      'COMPLETED',
      formatDate('2026-11-05T09:00:00Z'),
    ]);
    expect(screen.getByText('PENDING').className).toBe('badge badge-warning');
    expect(screen.getByText('REJECTED').className).toBe('badge badge-danger');
  });

  it('without a paying referral: the button is disabled and the notice gives the count', async () => {
    balance = { availableBalance: 0, isEligible: false };
    earnings = [];
    withdrawals = [];
    await openPage();
    expect(button('Withdraw Funds').disabled).toBe(true);
    expect(screen.getByRole('status').textContent).toBe(
      'You need at least one paying referral before you can withdraw. Paying referrals so far: 0.',
    );
    expect(screen.getByText('No earning history yet.')).toBeTruthy();
    fireEvent.click(button('Withdrawals'));
    expect(screen.getByText('No withdrawals yet.')).toBeTruthy();
  });

  it.each(['/wallet/balance', '/commissions/history'])(
    'one failed reading (%s) hides the other three',
    async (path) => {
      failing.add(path);
      await openPage();
      await waitFor(() => expect(toasts()).toContain('Failed to load wallet.'));
      expect(card('Available Balance').textContent).toBe('Available Balance₦0');
      expect(card('Gross Earnings').textContent).toBe('Gross Earnings₦0');
      expect(card('Settled Referrals').textContent).toBe('Settled Referrals0');
      expect(screen.getByText('No earning history yet.')).toBeTruthy();
    },
  );

  describe('withdrawals', () => {
    it.each([
      ['500', 'Minimum withdrawal is ₦1,000.'],
      ['', 'Minimum withdrawal is ₦1,000.'],
      ['9000', 'Amount exceeds available balance.'],
    ])('refuses %j with "%s" and sends nothing', async (amount, text) => {
      await openPage(withBank);
      fireEvent.click(button('Withdraw Funds'));
      const field = screen.getByLabelText('Amount (min ₦1,000)') as HTMLInputElement;
      expect(screen.getByText('Available: ₦8,000')).toBeTruthy();
      fireEvent.change(field, { target: { value: amount } });
      fireEvent.submit(field.form!);
      expect(toasts()).toEqual([text]);
      expect(sent('POST', '/wallet/withdraw')).toHaveLength(0);
      expect(screen.getByRole('dialog')).toBeTruthy();
    });

    it('the form itself refuses amounts under the minimum', async () => {
      await openPage(withBank);
      fireEvent.click(button('Withdraw Funds'));
      const field = screen.getByLabelText('Amount (min ₦1,000)') as HTMLInputElement;
      fireEvent.change(field, { target: { value: '500' } });
      expect(field.validity.rangeUnderflow).toBe(true);
      fireEvent.change(field, { target: { value: '1000.5' } });
      expect(field.validity.stepMismatch).toBe(true);
    });

    it('sends the amount, then reloads the page and starts the next request empty', async () => {
      await openPage(withBank);
      fireEvent.click(button('Withdraw Funds'));
      fireEvent.change(screen.getByLabelText('Amount (min ₦1,000)'), { target: { value: '3000' } });
      fireEvent.click(button('Withdraw'));
      await screen.findByText('Loading wallet…');
      await screen.findByText('Earnings Wallet');
      expect(sent('POST', '/wallet/withdraw').map((r) => r.body)).toEqual([{ amount: 3000 }]);
      expect(toasts()).toEqual(['Withdrawal requested.']);
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(sent('GET', '/wallet/balance')).toHaveLength(2);
      expect(card('Available Balance').textContent).toBe('Available Balance₦5,000');
      expect(card('Pending Requests').textContent).toBe('Pending Requests2');

      fireEvent.click(button('Withdraw Funds'));
      expect((screen.getByLabelText('Amount (min ₦1,000)') as HTMLInputElement).value).toBe('');
    });

    it('a refused request shows the service message and keeps the dialog open', async () => {
      await openPage(withBank);
      fireEvent.click(button('Withdraw Funds'));
      fireEvent.change(screen.getByLabelText('Amount (min ₦1,000)'), { target: { value: '7000' } });
      fireEvent.click(button('Withdraw'));
      await waitFor(() => expect(toasts()).toContain('Amount exceeds available balance.'));
      expect(screen.getByRole('dialog')).toBeTruthy();
      expect(button('Withdraw').disabled).toBe(false);
      expect(sent('GET', '/wallet/balance')).toHaveLength(1);
    });

    it('without bank details the card says so and the dialog cannot send', async () => {
      await openPage({});
      expect(card('Bank Details').textContent).toBe('Bank DetailsNot setAdd bank details');
      fireEvent.click(button('Withdraw Funds'));
      expect(screen.getByText('Add your bank details before withdrawing.')).toBeTruthy();
      expect(button('Withdraw').disabled).toBe(true);
      fireEvent.change(screen.getByLabelText('Amount (min ₦1,000)'), { target: { value: '2000' } });
      fireEvent.submit(screen.getByLabelText('Amount (min ₦1,000)').closest('form')!);
      expect(toasts()).toEqual(['Add your bank details first.']);
      expect(sent('POST', '/wallet/withdraw')).toHaveLength(0);
    });
  });

  describe('bank details', () => {
    const status = () => screen.getByRole('dialog').querySelector('.wallet-resolve-status')!;
    const number = () => screen.getByLabelText('10-digit Account Number') as HTMLInputElement;

    async function resolvedDialog() {
      await openPage();
      fireEvent.click(button('Add bank details'));
      await screen.findByRole('option', { name: 'GTBank' });
      fireEvent.change(screen.getByLabelText('Bank'), { target: { value: '058' } });
      fireEvent.change(number(), { target: { value: '01234-56789x' } });
      expect(number().value).toBe('0123456789');
      await screen.findByText('Account Name: ADA OBI');
    }

    it('resolves the name 400 ms after the last change, and any change drops it at once', async () => {
      await openPage();
      fireEvent.click(button('Add bank details'));
      await screen.findByRole('option', { name: 'GTBank' });
      expect(status().textContent).toBe('Enter bank and account number to resolve name');
      fireEvent.change(screen.getByLabelText('Bank'), { target: { value: '058' } });
      fireEvent.change(number(), { target: { value: '012345678' } });
      await sleep(500);
      expect(sent('GET', '/wallet/resolve-account')).toHaveLength(0);
      fireEvent.change(number(), { target: { value: '0123456789' } });
      const typed = performance.now();
      await screen.findByText('Account Name: ADA OBI');
      const [lookup] = sent('GET', '/wallet/resolve-account');
      expect(lookup!.path).toBe('/wallet/resolve-account?accountNumber=0123456789&bankCode=058');
      expect(performance.now() - typed).toBeGreaterThanOrEqual(390);
      expect(button('Save').disabled).toBe(false);

      fireEvent.change(number(), { target: { value: '0123456780' } });
      expect(status().textContent).toBe('Enter bank and account number to resolve name');
      expect(button('Save').disabled).toBe(true);
      await screen.findByText('Account Name: BOLA ADE');
      expect(button('Save').disabled).toBe(false);
    });

    it('a failed lookup says so and leaves Save disabled', async () => {
      await openPage();
      fireEvent.click(button('Add bank details'));
      await screen.findByRole('option', { name: 'Access Bank' });
      fireEvent.change(screen.getByLabelText('Bank'), { target: { value: '044' } });
      fireEvent.change(number(), { target: { value: '0123456789' } });
      await waitFor(() => expect(toasts()).toContain('Could not resolve account name.'));
      expect(status().textContent).toBe('Enter bank and account number to resolve name');
      expect(button('Save').disabled).toBe(true);
    });

    it('saves the account, shows it and puts it in the session user record', async () => {
      await resolvedDialog();
      fireEvent.click(button('Save'));
      await screen.findByText('Guaranty Trust Bank · ••••6789');
      expect(sent('PUT', '/wallet/bank-details').map((r) => r.body)).toEqual([
        { bankName: 'GTBank', bankCode: '058', accountNumber: '0123456789' },
      ]);
      expect(toasts()).toEqual(['Bank details saved.']);
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(useAuthStore.getState().user).toEqual({
        _id: 'u1',
        role: 'BUSINESS_OWNER',
        bankDetails: {
          bankName: 'Guaranty Trust Bank',
          bankCode: '058',
          accountNumber: '0123456789',
          accountName: 'ADA OBI',
        },
      });
      // Nothing else is read again, and the next opening starts from the saved account.
      expect(sent('GET', '/wallet/balance')).toHaveLength(1);
      fireEvent.click(button('Edit bank details'));
      expect(number().value).toBe('0123456789');
      expect((screen.getByLabelText('Bank') as HTMLSelectElement).value).toBe('058');
      expect(sent('GET', '/wallet/banks')).toHaveLength(1);
      await screen.findByText('Account Name: ADA OBI');
    });

    it('a refused save shows the service message and keeps the dialog open', async () => {
      names['058/9999999999'] = 'NINE';
      await openPage(withBank);
      fireEvent.click(button('Edit bank details'));
      fireEvent.change(number(), { target: { value: '9999999999' } });
      await screen.findByText('Account Name: NINE');
      fireEvent.click(button('Save'));
      await waitFor(() => expect(toasts()).toContain('Bank lookup is unavailable.'));
      expect(screen.getByRole('dialog')).toBeTruthy();
      expect(card('Bank Details').textContent).toContain('GTBank · ••••6789');
      expect(useAuthStore.getState().user?.bankDetails).toEqual(withBank);
    });
  });
});
