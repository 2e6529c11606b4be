import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { useToastStore } from '@/core/notify/toast-store';
import { installFakeKeychain, type FakeKeychain } from '@/core/test-support/fake-keychain';
import {
  installScriptedTransport,
  settle,
  type ScriptedTransport,
} from '@/core/test-support/scripted-transport';
import { ForcedPasswordChange } from './forced-password-change';
import { SignedOutScreen } from './signed-out-screen';

let transport: ScriptedTransport;
let keychain: FakeKeychain;
const initial = useAuthStore.getState();

beforeEach(() => {
  keychain = installFakeKeychain();
  transport = installScriptedTransport();
  useAuthStore.setState(initial, true);
  useToastStore.setState({ toasts: [] });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  transport.uninstall();
  keychain.uninstall();
  vi.restoreAllMocks();
});

const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
const type = (label: string, value: string) =>
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
const toasts = () => useToastStore.getState().toasts.map((t) => t.message);

function show(view: string, extra: { email?: string; otp?: string } = {}) {
  const onNavigate = vi.fn();
  render(<SignedOutScreen view={view} {...extra} onNavigate={onNavigate} />);
  return onNavigate;
}

describe('sign-in screen', () => {
  it('keeps "Sign In" disabled and sends nothing until both fields are filled', () => {
    show('login');
    expect(screen.getByText('Sign in to your POS business')).toBeTruthy();
    type('Email', 'ada@shop.ng');
    expect(button('Sign In').disabled).toBe(true);
    fireEvent.submit(button('Sign In').closest('form')!);
    expect(transport.requests).toHaveLength(0);
    type('Password', 'secret');
    expect(button('Sign In').disabled).toBe(false);
  });

  it('shows the busy text while signing in and the failure in the error box', async () => {
    show('login');
    type('Email', 'ada@shop.ng');
    type('Password', 'wrong');
    fireEvent.click(button('Sign In'));
    await settle(() => transport.pending().length === 1);
    expect(button('Signing in...').disabled).toBe(true);
    await act(async () => transport.pending()[0]!.answer(401, { message: 'Invalid credentials' }));
    expect(screen.getByRole('alert').textContent).toBe('Invalid credentials');
  });

  it('switches the password between masked and plain', () => {
    show('login');
    const input = screen.getByLabelText('Password') as HTMLInputElement;
    expect(input.type).toBe('password');
    fireEvent.click(button('Show password'));
    expect(input.type).toBe('text');
    fireEvent.click(button('Hide password'));
    expect(input.type).toBe('password');
  });

  it('shows the sign-in screen for a view it does not know', () => {
    show('somewhere-else');
    expect(screen.getByText('Sign in to your POS business')).toBeTruthy();
  });
});

describe('registration wizard', () => {
  it('returns to sign-in from the first step', () => {
    const onNavigate = show('register');
    fireEvent.click(button('Back'));
    expect(onNavigate).toHaveBeenCalledWith('login');
  });

  it('refuses to send with an empty owner e-mail', () => {
    show('register');
    fireEvent.click(button('Next'));
    type('Business Name', 'Ada Stores');
    type('Business Email', 'shop@ada.ng');
    type('Business Phone', '0803');
    type('Owner Name', 'Ada');
    fireEvent.click(button('Create Account'));
    expect(screen.getByRole('alert').textContent).toBe('Please fill in all required fields.');
    expect(transport.requests).toHaveLength(0);
  });

  it('keeps entries across steps, sends the chosen type without an empty address, then confirms', async () => {
    show('register');
    fireEvent.click(screen.getByRole('radio', { name: 'Fashion & Tailoring' }));
    fireEvent.click(button('Next'));
    type('Business Name', 'Ada Stores');
    fireEvent.click(button('Back'));
    expect(
      screen.getByRole('radio', { name: 'Fashion & Tailoring' }).getAttribute('aria-checked'),
    ).toBe('true');
    fireEvent.click(button('Next'));
    expect((screen.getByLabelText('Business Name') as HTMLInputElement).value).toBe('Ada Stores');
    type('Business Email', 'shop@ada.ng');
    type('Business Phone', '0803');
    type('Owner Name', 'Ada');
    type('Owner Email', 'ada@ada.ng');
    transport.autoAnswer(() => [201, { message: 'ok' }]);
    await act(async () => fireEvent.click(button('Create Account')));
    expect(transport.requests[0]!.body).toEqual({
      businessName: 'Ada Stores',
      businessEmail: 'shop@ada.ng',
      businessPhone: '0803',
      businessType: 'FASHION',
      ownerName: 'Ada',
      ownerEmail: 'ada@ada.ng',
    });
    expect(screen.getByText('Registration submitted')).toBeTruthy();
    expect(button('Go to Sign In')).toBeTruthy();
  });
});

describe('registration with a referral code', () => {
  afterEach(() => window.history.replaceState(null, '', '/'));

  function fillDetails() {
    fireEvent.click(button('Next'));
    type('Business Name', 'Ada Stores');
    type('Business Email', 'shop@ada.ng');
    type('Business Phone', '0803');
    type('Owner Name', 'Ada');
    type('Owner Email', 'ada@ada.ng');
  }

  it.each([
    ['nothing typed', '', undefined],
    ['only spaces', '   ', undefined],
    ['a code with spaces around it', '  ADA42 ', 'ADA42'],
    ['a whole link', ' https://x.ng/register?ref=ADA42', 'https://x.ng/register?ref=ADA42'],
  ])('with %s the body carries the trimmed code, or none', async (_what, typed, sent) => {
    show('register');
    fillDetails();
    const field = screen.getByLabelText('Referral Code (optional)') as HTMLInputElement;
    expect(field.placeholder).toBe('Paste an invitation link or code');
    type('Referral Code (optional)', typed);
    transport.autoAnswer(() => [201, { message: 'ok' }]);
    await act(async () => fireEvent.click(button('Create Account')));
    expect(transport.requests[0]!.body).toEqual({
      businessName: 'Ada Stores',
      businessEmail: 'shop@ada.ng',
      businessPhone: '0803',
      businessType: 'POS',
      ownerName: 'Ada',
      ownerEmail: 'ada@ada.ng',
      ...(sent === undefined ? {} : { referralCode: sent }),
    });
  });

  it('starts with the code of an invitation link in the window address', async () => {
    window.history.replaceState(null, '', '/?ref=INV-77');
    show('register');
    fillDetails();
    expect((screen.getByLabelText('Referral Code (optional)') as HTMLInputElement).value).toBe(
      'INV-77',
    );
    transport.autoAnswer(() => [201, { message: 'ok' }]);
    await act(async () => fireEvent.click(button('Create Account')));
    expect(transport.requests[0]!.body).toMatchObject({ referralCode: 'INV-77' });
  });
});

describe('password reset flow', () => {
  it('carries the e-mail to the code screen', async () => {
    const onNavigate = show('forgot');
    type('Email', 'ada@shop.ng');
    transport.autoAnswer(() => [200, { message: 'sent' }]);
    await act(async () => fireEvent.click(button('Send Reset Code')));
    expect(transport.requests[0]).toMatchObject({
      url: '/auth/forgot-password',
      body: { email: 'ada@shop.ng' },
    });
    expect(onNavigate).toHaveBeenCalledWith('verify-otp', { email: 'ada@shop.ng' });
  });

  it('names the address on the code screen and carries the code on', async () => {
    const onNavigate = show('verify-otp', { email: 'ada@shop.ng' });
    expect(screen.getByText('Enter the code sent to ada@shop.ng')).toBeTruthy();
    type('Verification Code', '123456');
    transport.autoAnswer(() => [200, { data: { valid: true } }]);
    await act(async () => fireEvent.click(button('Verify Code')));
    expect(onNavigate).toHaveBeenCalledWith('reset', { email: 'ada@shop.ng', otp: '123456' });
  });

  it('checks length then match, and accepts eight lower-case letters', async () => {
    const onNavigate = show('reset', { email: 'ada@shop.ng', otp: '123456' });
    type('New Password', 'short');
    type('Confirm Password', 'short');
    fireEvent.click(button('Reset Password'));
    expect(screen.getByRole('alert').textContent).toBe('Password must be at least 8 characters.');
    type('New Password', 'abcdefgh');
    fireEvent.click(button('Reset Password'));
    expect(screen.getByRole('alert').textContent).toBe('Passwords do not match.');
    type('Confirm Password', 'abcdefgh');
    transport.autoAnswer(() => [200, {}]);
    await act(async () => fireEvent.click(button('Reset Password')));
    expect(transport.requests[0]).toMatchObject({
      url: '/auth/reset-password',
      body: { email: 'ada@shop.ng', otp: '123456', password: 'abcdefgh' },
    });
    expect(onNavigate).toHaveBeenCalledWith('login');
  });

  it('"Back to Sign In" clears the last failure', () => {
    useAuthStore.setState({ error: 'Invalid or expired code' });
    const onNavigate = show('forgot');
    expect(screen.getByRole('alert').textContent).toBe('Invalid or expired code');
    fireEvent.click(button(/Back to Sign In/));
    expect(useAuthStore.getState().error).toBeNull();
    expect(onNavigate).toHaveBeenCalledWith('login');
  });
});

describe('forced password change', () => {
  beforeEach(() => {
    useAuthStore.setState({
      user: { _id: 'u1', requirePasswordChange: true },
      accessToken: 'a',
      isAuthenticated: true,
      isAuthReady: true,
    });
    render(<ForcedPasswordChange />);
  });

  const fill = (a: string, b: string) => {
    type('New Secure Password', a);
    type('Confirm Password', b);
    fireEvent.click(button('Update & Sign In'));
  };

  it('refuses a weak password with the strength message and sends nothing', () => {
    fill('abcdefgh', 'abcdefgh');
    expect(toasts()).toEqual([
      'Password must be at least 8 characters, contain an uppercase letter, lowercase letter, number, and special character.',
    ]);
    fill('Abcdef1#', 'Abcdef1$');
    expect(toasts().at(-1)).toBe('Passwords do not match');
    expect(transport.requests).toHaveLength(0);
  });

  it('stays in the done state until "Continue to Re-login" signs out', async () => {
    fill('Abcdef1#', 'Abcdef1#');
    await settle(() => transport.pending().length === 1);
    expect(button('Securing Account...')).toBeTruthy();
    expect(transport.pending()[0]).toMatchObject({
      url: '/users/change-password',
      body: { newPassword: 'Abcdef1#' },
      authorization: 'Bearer a',
    });
    await act(async () => transport.pending()[0]!.answer(200, { message: 'ok' }));
    expect(screen.getByText('Update Successful!')).toBeTruthy();
    expect(toasts()).toEqual(['Password updated successfully']);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
    fireEvent.click(button('Continue to Re-login'));
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });

  it('reports the service message when the change is refused and stays on the form', async () => {
    transport.autoAnswer(() => [400, { message: 'New password must differ from the old one' }]);
    await act(async () => fill('Abcdef1#', 'Abcdef1#'));
    expect(toasts()).toEqual(['New password must differ from the old one']);
    expect(button('Update & Sign In')).toBeTruthy();
  });
});
