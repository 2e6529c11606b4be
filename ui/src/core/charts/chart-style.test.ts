import { afterEach, describe, expect, it } from 'vitest';
import { doughnutConfig } from './chart-config';
import { doughnutIsEmpty, readChartTheme, sharePercent } from './chart-style';

const root = document.documentElement;

afterEach(() => {
  for (const p of ['--text-secondary', '--text-tertiary', '--glass-border', '--bg-elevated']) {
    root.style.removeProperty(p);
  }
});

describe('chart theme colours', () => {
  it('fall back one by one when the root has no value, and trim what it has', () => {
    root.style.setProperty('--text-secondary', '  #cbd5e1 ');
    root.style.setProperty('--bg-elevated', '#1e293b');
    expect(readChartTheme()).toEqual({
      text: '#cbd5e1',
      tertiary: '#64748B',
      grid: 'rgba(0,0,0,0.06)',
      tooltipBackground: '#1e293b',
    });
  });

  it('are read again at each call, so a theme switch shows in the next drawing', () => {
    expect(readChartTheme().text).toBe('#475569');
    root.style.setProperty('--text-secondary', '#cbd5e1');
    expect(readChartTheme().text).toBe('#cbd5e1');
  });
});

describe('doughnut share', () => {
  it.each([
    ['equal thirds', [1, 1, 1], 0, 33],
    ['sum 0 gives 0', [0, 0], 0, 0],
    ['rounded to the nearest', [2, 1], 0, 67],
    ['missing values count 0', [undefined, 4], 1, 100],
    ['text amounts are read', ['1', '3'], 0, 25],
  ])('%s', (_, values, at, percent) => {
    expect(sharePercent(values[at], values)).toBe(percent);
  });

  it.each([
    ['no labels', [], [], true],
    ['values summing to 0', ['A', 'B'], [0, 0], true],
    ['one value above 0', ['A', 'B'], [0, 5], false],
  ])('is empty with %s: %s', (_, labels, values, empty) => {
    expect(doughnutIsEmpty(labels, values)).toBe(empty);
  });
});

describe('doughnut tooltip', () => {
  it('names the segment, its formatted value and its share', () => {
    const config = doughnutConfig(
      {
        labels: ['Cash', 'Bank Transfer', 'Debt'],
        data: [1, 1, 1],
        colors: ['#a', '#b'],
        cutout: '65%',
        format: (v) => `₦${String(v)}`,
      },
      readChartTheme(),
    );
    const label = config.options!.plugins!.tooltip!.callbacks!.label! as unknown as (item: {
      label: string;
      raw: unknown;
    }) => string;
    expect(label({ label: 'Cash', raw: 1 })).toBe('Cash: ₦1 (33%)');
    // Colours repeat when there are more segments than colours.
    expect(config.data.datasets[0]!.backgroundColor).toEqual(['#a', '#b', '#a']);
  });
});
