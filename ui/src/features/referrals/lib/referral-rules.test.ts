import { describe, expect, it } from 'vitest';
import { PUBLIC_SITE_URL } from '@/core/config';
import { DEFAULT_RATES, inviteLinks, readCode, readRates, userCode } from './referral-rules';

describe('invitation links', () => {
  it('are built on the public site with the code as it is', () => {
    expect(inviteLinks('ADA-7', 'https://example.ng')).toEqual({
      business: 'https://example.ng/register?ref=ADA-7',
      aggregator: 'https://example.ng/aggregator/register?ref=ADA-7',
    });
    expect(inviteLinks('').business).toBe(`${PUBLIC_SITE_URL}/register?ref=`);
  });
});

describe('the referral code', () => {
  it.each([
    [{ data: { code: 'A1' }, code: 'B2' }, 'A1'],
    [{ data: {}, code: 'B2', referralCode: 'C3' }, 'B2'],
    [{ data: 'BARE9' }, 'BARE9'],
    [{ referralCode: 'C3' }, 'C3'],
    [{ data: { code: '' }, code: '' }, ''],
    [null, ''],
    ['TEXT', ''],
  ])('answer %j reads %j', (body, code) => {
    expect(readCode(body)).toBe(code);
  });

  it.each([
    [{ referralCode: 'R1', code: 'C1' }, 'R1'],
    [{ code: 'C1' }, 'C1'],
    [{}, ''],
    [null, ''],
  ])('user %j holds %j', (user, code) => {
    expect(userCode(user)).toBe(code);
  });
});

describe('what an invitation earns', () => {
  const bo = (percentage: number, isActive = true) => ({
    referralType: 'AGG_INVITE_BO',
    isActive,
    percentage,
  });
  const agg = (fixedAmount: number, isActive = true) => ({
    referralType: 'AGGREGATOR_INVITE_BONUS',
    isActive,
    fixedAmount,
  });

  it.each([
    ['inactive 40 then active 30', [bo(40, false), bo(30)], 30, 2000],
    ['two active ones: the first counts', [bo(12.5), bo(50)], 12.5, 2000],
    ['an active zero keeps the default', [bo(0), agg(0)], 25, 2000],
    ['an active bonus of 5000', [agg(5000)], 25, 5000],
    ['only inactive entries', [bo(40, false), agg(9000, false)], 25, 2000],
    ['an empty list', [], 25, 2000],
    ['a body that is not a list', { data: [bo(30)] }, 25, 2000],
  ])('%s', (_what, configs, percentage, bonus) => {
    expect(readRates(configs)).toEqual({ businessPercentage: percentage, aggregatorBonus: bonus });
  });

  it('a reload without an active entry keeps the figures shown', () => {
    const shown = { businessPercentage: 30, aggregatorBonus: 5000 };
    expect(readRates([], shown)).toEqual(shown);
    expect(DEFAULT_RATES).toEqual({ businessPercentage: 25, aggregatorBonus: 2000 });
  });
});
