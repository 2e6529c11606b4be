import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ChartConfiguration } from 'chart.js';
import { BarChartPanel, DoughnutChartPanel, LineChartPanel } from './chart-panels';

// A stand-in for the chart library that keeps the configuration of every
// chart made and whether it was destroyed; jsdom has no canvas to draw on.
const made: { config: ChartConfiguration; destroyed: boolean }[] = [];
vi.mock('./chart-library', () => ({
  Chart: class {
    entry: { config: ChartConfiguration; destroyed: boolean };
    constructor(_canvas: HTMLCanvasElement, config: ChartConfiguration) {
      this.entry = { config, destroyed: false };
      made.push(this.entry);
    }
    destroy() {
      this.entry.destroyed = true;
    }
  },
}));

afterEach(() => {
  cleanup();
  made.length = 0;
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.style.removeProperty('--text-tertiary');
});

const live = () => made.filter((m) => !m.destroyed);

describe('chart panels with nothing to draw', () => {
  it.each([
    ['line without labels', <LineChartPanel labels={[]} data={[]} />, 'No data to display.', 220],
    ['doughnut without labels', <DoughnutChartPanel labels={[]} data={[]} />, 'No data.', 220],
    [
      'doughnut summing to 0',
      <DoughnutChartPanel labels={['A', 'B']} data={[0, 0]} height={180} />,
      'No data.',
      180,
    ],
    [
      'bar without labels',
      <BarChartPanel labels={[]} series={[{ label: 'Sales', data: [], color: '#0ea5e9' }]} />,
      'No data for this period.',
      260,
    ],
  ])('%s shows its text in a box of the chart height', async (_, panel, text, height) => {
    const { container } = render(panel);
    const box = screen.getByText(text);
    expect(box.style.height).toBe(`${height}px`);
    expect(container.querySelector('canvas')).toBeNull();
    await act(async () => {});
    expect(made).toHaveLength(0);
  });
});

describe('chart panels with data', () => {
  it('draw again in the new colours when the theme changes', async () => {
    render(<LineChartPanel labels={['Mon', 'Tue']} data={[1, 2]} label="Revenue" />);
    await vi.waitFor(() => expect(live()).toHaveLength(1));
    const tickColour = (c: ChartConfiguration) =>
      (c.options!.scales!.y!.ticks as { color: string }).color;
    expect(tickColour(live()[0]!.config)).toBe('#64748B');

    await act(async () => {
      document.documentElement.style.setProperty('--text-tertiary', '#94a3b8');
      document.documentElement.setAttribute('data-theme', 'dark');
    });
    await vi.waitFor(() => expect(tickColour(live().at(-1)!.config)).toBe('#94a3b8'));
    expect(live()).toHaveLength(1);
  });

  it('show the bar legend only with more than one series', async () => {
    const series = [
      { label: 'Sales', data: [5], color: '#0ea5e9' },
      { label: 'Expenses', data: [2], color: '#f43f5e' },
    ];
    const { rerender } = render(<BarChartPanel labels={['Jan']} series={series.slice(0, 1)} />);
    await vi.waitFor(() => expect(live()).toHaveLength(1));
    expect(live()[0]!.config.options!.plugins!.legend!.display).toBe(false);
    rerender(<BarChartPanel labels={['Jan']} series={series} />);
    await vi.waitFor(() => expect(live()[0]!.config.data.datasets).toHaveLength(2));
    expect(live()[0]!.config.options!.plugins!.legend!.display).toBe(true);
  });
});
