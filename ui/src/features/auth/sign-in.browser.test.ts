// @vitest-environment node
//
// The signed-out screens in real Chromium against the real business service:
// register a business, take the temporary password from the service's outbox,
// sign in, replace it in the forced change, sign in again, restore the session
// after a reload; and the whole password-reset road with the mailed code.

import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  CHROMIUM,
  CHROMIUM_ARGS,
  requireLiveService,
  startLiveStack,
  type LiveStack,
} from '@/core/test-support/live-service';

let stack: LiveStack;
let browser: Browser;

const owner = { email: 'ada@adastores.ng', business: 'Ada Stores' };

/** The captured value of the newest mail to `to` that matches `pattern`. */
async function waitForMail(to: string, pattern: RegExp): Promise<string> {
  for (let i = 0; i < 100; i++) {
    const found = stack
      .mailsTo(to)
      .map((text) => pattern.exec(text)?.[1])
      .filter((v): v is string => !!v);
    if (found.length) return found[found.length - 1]!;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no mail for ${to} matching ${pattern}`);
}

async function newPage(): Promise<{ page: Page; outside: string[] }> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  // Generous waits: CI runs this beside the rest of the suite on two cores.
  context.setDefaultTimeout(45_000);
  const page = await context.newPage();
  const outside: string[] = [];
  page.on('request', (req) => {
    if (!req.url().startsWith('http://127.0.0.1:')) outside.push(req.url());
  });
  await page.goto(stack.pageUrl);
  return { page, outside };
}

async function signIn(page: Page, email: string, password: string) {
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign In' }).click();
}

describe('sign-in screens against the real service', () => {
  beforeAll(async () => {
    requireLiveService();
    stack = await startLiveStack();
    browser = await chromium.launch({
      executablePath: CHROMIUM,
      headless: true,
      args: CHROMIUM_ARGS,
    });
  }, 240_000);

  afterAll(async () => {
    await browser?.close();
    await stack?.stop();
  });

  it('registers, signs in with the mailed password, replaces it, and restores the session after a reload', async () => {
    const { page, outside } = await newPage();
    await page.getByText('Sign in to your POS business').waitFor();
    // The typeface ships with the interface: it loads with nothing fetched from outside.
    expect(
      await page.evaluate(async () => (await document.fonts.load('600 14px Inter')).length),
    ).toBeGreaterThan(0);

    await page.getByRole('button', { name: "Don't have an account? Register" }).click();
    await page.getByRole('radio', { name: 'Point of Sale / Retail' }).click();
    await page.getByRole('button', { name: 'Next' }).click();
    await page.getByLabel('Business Name').fill(owner.business);
    await page.getByLabel('Business Email').fill('shop@adastores.ng');
    await page.getByLabel('Business Phone').fill('08031234567');
    await page.getByLabel('Owner Name').fill('Ada Obi');
    await page.getByLabel('Owner Email').fill(owner.email);
    await page.getByRole('button', { name: 'Create Account' }).click();
    await page.getByText('Registration submitted').waitFor();
    await page.getByRole('button', { name: 'Go to Sign In' }).click();

    const temporary = await waitForMail(owner.email, /Temporary password: (\S+)/);
    await signIn(page, owner.email, 'not-the-password');
    await page.getByRole('alert').waitFor();
    expect(await page.getByRole('alert').textContent()).not.toBe('');

    await signIn(page, owner.email, temporary);
    await page.getByText('Security Checkpoint').waitFor();
    await page.getByLabel('New Secure Password').fill('abcdefgh');
    await page.getByLabel('Confirm Password').fill('abcdefgh');
    await page.getByRole('button', { name: 'Update & Sign In' }).click();
    await page
      .getByText('Password must be at least 8 characters, contain an uppercase letter')
      .waitFor();

    await page.getByLabel('New Secure Password').fill('Ad4Stores#');
    await page.getByLabel('Confirm Password').fill('Ad4Stores#');
    await page.getByRole('button', { name: 'Update & Sign In' }).click();
    await page.getByText('Update Successful!').waitFor();
    await page.getByRole('button', { name: 'Continue to Re-login' }).click();
    await page.getByText('Sign in to your POS business').waitFor();

    await signIn(page, owner.email, 'Ad4Stores#');
    await page.locator('.app-layout').waitFor();
    expect(await page.getByText('Security Checkpoint').count()).toBe(0);

    // No host here: the session items went to the local-storage fallback.
    await page.reload();
    await page.locator('.app-layout').waitFor();
    expect(await page.getByText('Sign in to your POS business').count()).toBe(0);
    expect(outside).toEqual([]);
    await page.context().close();
  }, 180_000);

  it('resets a forgotten password with the mailed code', async () => {
    const { page } = await newPage();
    await page.getByRole('button', { name: 'Forgot password?' }).click();
    await page.getByLabel('Email').fill(owner.email);
    await page.getByRole('button', { name: 'Send Reset Code' }).click();
    await page.getByText(`Enter the code sent to ${owner.email}`).waitFor();

    const code = await waitForMail(owner.email, /reset code is (\w+)/);
    await page.getByLabel('Verification Code').fill('000000' === code ? '111111' : '000000');
    await page.getByRole('button', { name: 'Verify Code' }).click();
    await page.getByRole('alert').waitFor();

    await page.getByLabel('Verification Code').fill(code);
    await page.getByRole('button', { name: 'Verify Code' }).click();
    await page.getByText('Set a new password').waitFor();
    await page.getByLabel('New Password').fill('newstorepass');
    await page.getByLabel('Confirm Password').fill('newstorepass');
    await page.getByRole('button', { name: 'Reset Password' }).click();
    await page.getByText('Sign in to your POS business').waitFor();

    await signIn(page, owner.email, 'newstorepass');
    await page.locator('.app-layout').waitFor();
    await page.context().close();
  }, 180_000);
});
