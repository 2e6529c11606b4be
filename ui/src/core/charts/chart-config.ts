// The chart library configurations of the three chart panels, built from the
// panel's inputs and the theme colours of the moment. Pure, so the tooltip
// texts and the styling are tested without drawing.

import type { ChartConfiguration, TooltipItem } from 'chart.js';
import { readAmount } from '../money/money';
import { sharePercent, type ChartTheme, type ValueFormatter } from './chart-style';

export interface LineInput {
  labels: readonly string[];
  data: readonly unknown[];
  label: string;
  color: string;
  filled: boolean;
  format: ValueFormatter;
}

export interface DoughnutInput {
  labels: readonly string[];
  data: readonly unknown[];
  colors: readonly string[];
  cutout: string;
  format: ValueFormatter;
}

export interface BarSeries {
  label: string;
  data: readonly unknown[];
  color: string;
}

export interface BarInput {
  labels: readonly string[];
  series: readonly BarSeries[];
  stacked: boolean;
  format: ValueFormatter;
}

function tooltipFrame(theme: ChartTheme) {
  return {
    backgroundColor: theme.tooltipBackground,
    titleColor: theme.text,
    bodyColor: theme.text,
    borderColor: theme.grid,
    borderWidth: 1,
    padding: 10,
  };
}

/** Legend entries: small point-style markers in the text colour. */
function legendLabels(theme: ChartTheme) {
  return {
    color: theme.text,
    usePointStyle: true,
    boxWidth: 10,
    boxHeight: 10,
    font: { size: 11 },
  };
}

function axes(theme: ChartTheme, format: ValueFormatter, stacked: boolean) {
  const ticks = { color: theme.tertiary, font: { size: 11 } };
  return {
    x: { stacked, grid: { display: false }, ticks },
    y: {
      stacked,
      grid: { color: theme.grid },
      ticks: { ...ticks, callback: (value: string | number) => format(value) },
    },
  };
}

export function lineConfig(input: LineInput, theme: ChartTheme): ChartConfiguration<'line'> {
  return {
    type: 'line',
    data: {
      labels: [...input.labels],
      datasets: [
        {
          label: input.label,
          data: input.data.map(readAmount),
          borderColor: input.color,
          borderWidth: 2,
          // "26" is about 15 % opacity as the alpha byte of a #rrggbbaa colour.
          backgroundColor: `${input.color}26`,
          fill: input.filled,
          tension: 0.35,
          pointRadius: 3,
          pointHoverRadius: 5,
          pointBackgroundColor: input.color,
          pointBorderColor: input.color,
        },
      ],
    },
    options: {
      responsive: true,
      maintainAspectRatio: false,
      plugins: {
        legend: { display: false },
        tooltip: {
          ...tooltipFrame(theme),
          callbacks: { label: (item: TooltipItem<'line'>) => input.format(item.parsed.y) },
        },
      },
      scales: axes(theme, input.format, false),
    },
  };
}

export function doughnutConfig(
  input: DoughnutInput,
  theme: ChartTheme,
): ChartConfiguration<'doughnut'> {
  const values = input.data.map(readAmount);
  const colors = input.labels.map((_, i) => input.colors[i % input.colors.length]!);
  return {
    type: 'doughnut',
    data: {
      labels: [...input.labels],
      datasets: [
        {
          data: values,
          backgroundColor: colors,
          borderColor: theme.tooltipBackground,
          borderWidth: 2,
          hoverOffset: 6,
        },
      ],
    },
    options: {
      responsive: true,
      maintainAspectRatio: false,
      cutout: input.cutout,
      plugins: {
        legend: {
          position: 'right',
          labels: { ...legendLabels(theme), padding: 12 },
        },
        tooltip: {
          ...tooltipFrame(theme),
          callbacks: {
            label: (item: TooltipItem<'doughnut'>) =>
              `${item.label}: ${input.format(item.raw)} (${sharePercent(item.raw, values)}%)`,
          },
        },
      },
    },
  };
}

export function barConfig(input: BarInput, theme: ChartTheme): ChartConfiguration<'bar'> {
  return {
    type: 'bar',
    data: {
      labels: [...input.labels],
      datasets: input.series.map((s) => ({
        label: s.label,
        data: s.data.map(readAmount),
        backgroundColor: s.color,
        borderRadius: 4,
        maxBarThickness: 28,
      })),
    },
    options: {
      responsive: true,
      maintainAspectRatio: false,
      plugins: {
        legend: {
          display: input.series.length > 1,
          position: 'top',
          align: 'end',
          labels: legendLabels(theme),
        },
        tooltip: {
          ...tooltipFrame(theme),
          callbacks: {
            label: (item: TooltipItem<'bar'>) =>
              `${item.dataset.label ?? ''}: ${input.format(item.parsed.y)}`,
          },
        },
      },
      scales: axes(theme, input.format, input.stacked),
    },
  };
}
