import { describe, expect, it } from 'vitest';
import { checkoutLayout } from './layout';

describe('checkoutLayout', () => {
  it.each([
    // width, height, stacked, tight
    [1920, 1080, false, false],
    [1366, 768, false, false],
    [1366, 700, false, true],
    [1024, 600, false, true],
    [800, 600, false, true],
    [900, 720, false, false],
    [700, 900, false, false],
    [640, 480, false, true],
    [639, 900, true, false],
    [480, 800, true, false],
    [360, 640, true, true],
  ])('a %ix%i window: stacked %s, tight %s', (width, height, stacked, tight) => {
    expect(checkoutLayout(width, height)).toEqual({ stacked, tight });
  });
});
