import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PUBLIC_SITE_URL } from '@/core/config';
import { formatDate } from '@/core/format';
import { useAuthStore } from '@/core/session/auth-store';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { CommissionConfig, Referral } from '../lib/referral-rules';
import ReferralsPage from './referrals-page';

// A stand-in for the three readings of the page; a path named in `failing` answers 500.
let codeBody: unknown;
let referrals: Referral[];
let configs: CommissionConfig[];
let failing: Set<string>;

function handle(req: RecordedRequest): StubAnswer {
  if (failing.has(req.path)) return { status: 500, body: { message: 'down' } };
  switch (req.path) {
    case '/referrals/code':
      return { status: 200, body: codeBody };
    case '/referrals/list':
      return { status: 200, body: { data: referrals } };
    case '/commissions/public/configs':
      return { status: 200, body: configs };
  }
  return { status: 404, body: { message: 'no route' } };
}

const { service, toasts } = setUpPageHarness(handle, () => {
  codeBody = { data: { code: 'SRV42' } };
  referrals = [
    {
      _id: 'r1',
      name: 'Ada Stores',
      email: 'ada@shop.ng',
      role: 'BUSINESS_OWNER',
      createdAt: '2026-10-01T08:00:00Z',
      status: 'Paying',
    },
    { _id: 'r2', name: 'Bola', email: 'bola@agg.ng', role: 'AGGREGATOR', status: 'Registered' },
  ];
  configs = [
    { referralType: 'AGG_INVITE_BO', isActive: false, percentage: 40 },
    { referralType: 'AGG_INVITE_BO', isActive: true, percentage: 30 },
    { referralType: 'AGGREGATOR_INVITE_BONUS', isActive: true, fixedAmount: 5000 },
  ];
  failing = new Set();
  useAuthStore.setState({ user: { _id: 'u1', role: 'BUSINESS_OWNER', referralCode: 'OWN7' } });
});

afterEach(() => {
  Object.defineProperty(navigator, 'clipboard', { value: undefined, configurable: true });
});

const links = (code: string) => [
  `${PUBLIC_SITE_URL}/register?ref=${code}`,
  `${PUBLIC_SITE_URL}/aggregator/register?ref=${code}`,
];
const shownLinks = () =>
  [...document.querySelectorAll('code.referral-link')].map((c) => c.textContent);
const cells = (row: Element) => [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);

async function openPage() {
  render(<ReferralsPage />);
  expect(screen.getByText('Loading referral network…')).toBeTruthy();
  await screen.findByText('My Referral Network');
}

describe('Referrals page', () => {
  it('builds the links on the service code and shows the rates and the sign-ups', async () => {
    await openPage();
    expect(
      service()
        .requests.map((r) => r.path)
        .sort(),
    ).toEqual(['/commissions/public/configs', '/referrals/code', '/referrals/list']);
    expect(shownLinks()).toEqual(links('SRV42'));
    expect(screen.getByText('Earn up to 30% commission')).toBeTruthy();
    expect(screen.getByText('Earn ₦5,000 bonus')).toBeTruthy();
    expect(document.querySelector('.referral-code-line')!.textContent).toBe(
      'Your referral code: SRV42 — track payouts on the Wallet page.',
    );
    const ada = screen.getByText('Ada Stores').closest('tr')!;
    expect(cells(ada)).toEqual([
      'Ada Storesada@shop.ng',
      'BUSINESS_OWNER',
      formatDate('2026-10-01T08:00:00Z'),
      'Paying',
    ]);
    expect(screen.getByText('BUSINESS_OWNER').className).toBe('badge badge-success');
    expect(screen.getByText('AGGREGATOR').className).toBe('badge badge-info');
    expect(screen.getByText('Registered').className).toBe('badge badge-success');
  });

  it.each([
    ['a bare code in data', { data: 'BARE9' }, 'BARE9'],
    ['no code at all: the user record', { data: {} }, 'OWN7'],
  ])('reads the code from %s', async (_what, body, code) => {
    codeBody = body;
    await openPage();
    expect(shownLinks()).toEqual(links(code));
  });

  it.each(['/referrals/code', '/commissions/public/configs'])(
    'when %s fails: one toast, the session code and the defaults',
    async (path) => {
      failing.add(path);
      await openPage();
      expect(toasts()).toContain('Failed to load referral network.');
      expect(toasts().filter((t) => t === 'Failed to load referral network.')).toHaveLength(1);
      expect(shownLinks()).toEqual(links('OWN7'));
      expect(screen.getByText('Earn up to 25% commission')).toBeTruthy();
      expect(screen.getByText('Earn ₦2,000 bonus')).toBeTruthy();
      expect(screen.getByText('No one has signed up with your referral link yet.')).toBeTruthy();
    },
  );

  it('a failure without a code in the session gives links ending in ref=', async () => {
    useAuthStore.setState({ user: { _id: 'u1' } });
    failing.add('/referrals/list');
    await openPage();
    expect(shownLinks()).toEqual(links(''));
  });

  it('copies each link and says so before the clipboard has finished', async () => {
    const writes: string[] = [];
    const writeText = vi.fn((text: string) => {
      writes.push(text);
      return new Promise<void>(() => undefined);
    });
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    await openPage();
    const [business, aggregator] = screen.getAllByRole('button', { name: 'Copy' });
    fireEvent.click(business!);
    expect(toasts()).toEqual(['Business invite link copied.']);
    fireEvent.click(aggregator!);
    expect(toasts()).toEqual(['Business invite link copied.', 'Aggregator invite link copied.']);
    expect(writes).toEqual(links('SRV42'));
  });

  it('without a clipboard the toast still shows', async () => {
    Object.defineProperty(navigator, 'clipboard', { value: undefined, configurable: true });
    await openPage();
    fireEvent.click(screen.getAllByRole('button', { name: 'Copy' })[1]!);
    expect(toasts()).toEqual(['Aggregator invite link copied.']);
  });

  it('loads again when the signed-in user record changes', async () => {
    await openPage();
    codeBody = { code: 'NEW1' };
    act(() => {
      useAuthStore.setState({ user: { _id: 'u1', referralCode: 'OWN7', name: 'Ada' } });
    });
    await waitFor(() => expect(shownLinks()).toEqual(links('NEW1')));
    expect(service().requests.filter((r) => r.path === '/referrals/code')).toHaveLength(2);
  });
});
