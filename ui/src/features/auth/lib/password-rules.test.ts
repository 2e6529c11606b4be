import { describe, expect, it } from 'vitest';
import {
  forcedChangeProblem,
  isStrongPassword,
  resetPasswordProblem,
  WEAK_PASSWORD_TEXT,
} from './password-rules';

describe('strength rule of the forced change', () => {
  it.each([
    ['Abcdef1#', true],
    ['Str0ng_Pass-word', true],
    ['A1b2c3d$', true],
    ['abcdefgh', false],
    ['Abcdef1 #', false],
    ['Abcdef12', false],
    ['ABCDEF1#', false],
    ['abcdef1#', false],
    ['Abcdefg#', false],
    ['Abc1#', false],
    ['Abcdef1#é', false],
    ['Abcdef1^', false],
  ])('%s → %s', (password, strong) => {
    expect(isStrongPassword(password)).toBe(strong);
  });

  it('checks the match before the strength', () => {
    expect(forcedChangeProblem('abc', 'abd')).toBe('Passwords do not match');
    expect(forcedChangeProblem('abcdefgh', 'abcdefgh')).toBe(WEAK_PASSWORD_TEXT);
    expect(forcedChangeProblem('Abcdef1#', 'Abcdef1#')).toBeNull();
  });
});

describe('new password of the reset flow', () => {
  it.each([
    ['abcdefgh', 'abcdefgh', null],
    ['abcdefg', 'abcdefg', 'Password must be at least 8 characters.'],
    ['abcdefgh', 'abcdefgX', 'Passwords do not match.'],
  ])('%s / %s → %s', (password, confirm, problem) => {
    expect(resetPasswordProblem(password, confirm)).toBe(problem);
  });
});
