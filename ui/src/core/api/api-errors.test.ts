import { AxiosError, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios';
import { describe, expect, it } from 'vitest';
import { errorMessage, isNoConnectionError } from './api-errors';

const config = { headers: {} } as InternalAxiosRequestConfig;

function answered(status: number, data: unknown): AxiosError {
  const response = { status, data, statusText: '', headers: {}, config } as AxiosResponse;
  return new AxiosError('failed', AxiosError.ERR_BAD_REQUEST, config, {}, response);
}

const unanswered = new AxiosError('Network Error', AxiosError.ERR_NETWORK, config, {});

describe('errorMessage', () => {
  it.each([
    ['a string message', answered(400, { message: 'Name is required' }), 'Name is required'],
    [
      'a list of messages',
      answered(400, { message: ['Name is required', 'Price must be positive'] }),
      'Name is required, Price must be positive',
    ],
    ['an empty string message', answered(400, { message: '' }), ''],
    ['no message, status 500', answered(500, {}), 'Request failed (500). Please try again.'],
    [
      'a body that is not JSON',
      answered(502, '<html>Bad gateway</html>'),
      'Request failed (502). Please try again.',
    ],
    [
      'a message that is neither string nor list',
      answered(409, { message: { code: 1 } }),
      'Request failed (409). Please try again.',
    ],
    ['no answer at all', unanswered, 'Network error — check your connection and try again.'],
    [
      'something that is not a request failure',
      new Error('boom'),
      'Network error — check your connection and try again.',
    ],
  ])('%s', (_, err, expected) => {
    expect(errorMessage(err)).toBe(expected);
  });

  it('lets a screen put its own sentence in place of the generic ones, never over the service message', () => {
    expect(errorMessage(answered(500, {}), 'Failed to load customers.')).toBe(
      'Failed to load customers.',
    );
    expect(errorMessage(unanswered, 'Failed to load customers.')).toBe('Failed to load customers.');
    expect(errorMessage(answered(400, { message: 'Bad date' }), 'Failed to load customers.')).toBe(
      'Bad date',
    );
  });
});

describe('isNoConnectionError', () => {
  it.each([
    ['no answer', unanswered, true],
    ['an error status', answered(500, {}), false],
    ['a cancelled request', new AxiosError('canceled', AxiosError.ERR_CANCELED, config), false],
    ['a plain error', new Error('boom'), false],
  ])('%s → %s', (_, err, expected) => {
    expect(isNoConnectionError(err)).toBe(expected);
  });
});
