// What every chart of the program shares: the fixed colours, the theme
// colours read when a chart is drawn, the value formatter and the texts shown
// instead of a chart that has nothing to draw. No chart library here, so the
// pages' pure rules and tests can use it without loading one.

import { formatNaira } from '../format';
import { readAmount } from '../money/money';

export const CHART_COLORS = {
  sales: '#0ea5e9',
  expenses: '#f43f5e',
  profit: '#10b981',
  /** Category colours, in this order, repeated when there are more categories. */
  palette: ['#f59e0b', '#10b981', '#ef4444', '#3b82f6', '#8b5cf6', '#64748b'],
} as const;

/** The brand blue, the line panel's colour unless told otherwise. */
export const DEFAULT_LINE_COLOR = '#2563B0';

export const EMPTY_LINE_TEXT = 'No data to display.';
export const EMPTY_DOUGHNUT_TEXT = 'No data.';
export const EMPTY_BAR_TEXT = 'No data for this period.';

export type ValueFormatter = (value: unknown) => string;

/** The charts' default formatter: "₦" and the grouped amount, missing counting as 0. */
export const formatChartNaira: ValueFormatter = (value) => formatNaira(value);

export interface ChartTheme {
  /** Legend and tooltip text. */
  text: string;
  /** Axis tick labels. */
  tertiary: string;
  /** Grid lines and tooltip border. */
  grid: string;
  /** Tooltip background, also the doughnut's segment borders. */
  tooltipBackground: string;
}

const THEME_SOURCES: ReadonlyArray<[keyof ChartTheme, string, string]> = [
  ['text', '--text-secondary', '#475569'],
  ['tertiary', '--text-tertiary', '#64748B'],
  ['grid', '--glass-border', 'rgba(0,0,0,0.06)'],
  ['tooltipBackground', '--bg-elevated', '#FFFFFF'],
];

/**
 * The theme colours as the document root has them now. Charts call this each
 * time they are drawn, so a theme switch recolours them on their next redraw.
 * Without a window (drawing outside a browser) every fallback is used.
 */
export function readChartTheme(): ChartTheme {
  const style =
    typeof window === 'undefined' ? null : window.getComputedStyle(document.documentElement);
  const theme = {} as ChartTheme;
  for (const [role, property, fallback] of THEME_SOURCES) {
    const value = style?.getPropertyValue(property).trim() ?? '';
    theme[role] = value || fallback;
  }
  return theme;
}

/** A value's share of the sum, in whole per cent; 0 when the sum is 0. */
export function sharePercent(value: unknown, values: readonly unknown[]): number {
  const sum = values.reduce<number>((total, v) => total + readAmount(v), 0);
  return sum === 0 ? 0 : Math.round((readAmount(value) / sum) * 100);
}

/** True when a doughnut has nothing to draw: no labels, or values summing to 0. */
export function doughnutIsEmpty(labels: readonly unknown[], values: readonly unknown[]): boolean {
  return labels.length === 0 || values.reduce<number>((t, v) => t + readAmount(v), 0) === 0;
}
