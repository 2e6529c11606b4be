import { useEffect, useRef, useState, type ReactNode } from 'react';
import type { Chart as ChartInstance, ChartConfiguration } from 'chart.js';
import {
  barConfig,
  doughnutConfig,
  lineConfig,
  type BarSeries,
  type DoughnutInput,
  type LineInput,
} from './chart-config';
import {
  CHART_COLORS,
  DEFAULT_LINE_COLOR,
  EMPTY_BAR_TEXT,
  EMPTY_DOUGHNUT_TEXT,
  EMPTY_LINE_TEXT,
  doughnutIsEmpty,
  formatChartNaira,
  readChartTheme,
  type ChartTheme,
  type ValueFormatter,
} from './chart-style';
import './charts.css';

/**
 * Counts changes of the document root's theme (its attributes), so a chart
 * drawn with the colours of one theme is drawn again in the other's.
 */
function useThemeChanges(): number {
  const [changes, setChanges] = useState(0);
  useEffect(() => {
    const observer = new MutationObserver(() => setChanges((n) => n + 1));
    observer.observe(document.documentElement, {
      attributes: true,
      attributeFilter: ['data-theme', 'class', 'style'],
    });
    return () => observer.disconnect();
  }, []);
  return changes;
}

/**
 * A canvas that draws the configuration `build` returns for the theme of the
 * moment. It draws again when `inputs` (a text that changes with the chart's
 * inputs) or the theme changes. The chart library is loaded on first use.
 */
function ChartCanvas({
  height,
  inputs,
  build,
}: {
  height: number;
  inputs: string;
  build: (theme: ChartTheme) => ChartConfiguration;
}) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const latestBuild = useRef(build);
  latestBuild.current = build;
  const themeChanges = useThemeChanges();

  useEffect(() => {
    let chart: ChartInstance | undefined;
    let cancelled = false;
    void import('./chart-library').then(({ Chart }) => {
      const target = canvas.current;
      if (cancelled || !target) return;
      chart = new Chart(target, latestBuild.current(readChartTheme()));
    });
    return () => {
      cancelled = true;
      chart?.destroy();
    };
  }, [inputs, themeChanges]);

  return (
    <div className="chart-box" style={{ height }}>
      <canvas ref={canvas} />
    </div>
  );
}

function EmptyChart({ height, children }: { height: number; children: ReactNode }) {
  return (
    <div className="chart-empty" style={{ height }}>
      {children}
    </div>
  );
}

export interface LineChartPanelProps {
  labels: readonly string[];
  data: readonly unknown[];
  label?: string;
  color?: string;
  height?: number;
  format?: ValueFormatter;
  filled?: boolean;
}

export function LineChartPanel({
  labels,
  data,
  label = 'Value',
  color = DEFAULT_LINE_COLOR,
  height = 220,
  format = formatChartNaira,
  filled = true,
}: LineChartPanelProps) {
  if (labels.length === 0) return <EmptyChart height={height}>{EMPTY_LINE_TEXT}</EmptyChart>;
  const input: LineInput = { labels, data, label, color, filled, format };
  return (
    <ChartCanvas
      height={height}
      inputs={JSON.stringify([labels, data, label, color, filled])}
      build={(theme) => lineConfig(input, theme) as ChartConfiguration}
    />
  );
}

export interface DoughnutChartPanelProps {
  labels: readonly string[];
  data: readonly unknown[];
  colors?: readonly string[];
  height?: number;
  format?: ValueFormatter;
  cutout?: string;
}

export function DoughnutChartPanel({
  labels,
  data,
  colors = CHART_COLORS.palette,
  height = 220,
  format = formatChartNaira,
  cutout = '65%',
}: DoughnutChartPanelProps) {
  if (doughnutIsEmpty(labels, data)) {
    return <EmptyChart height={height}>{EMPTY_DOUGHNUT_TEXT}</EmptyChart>;
  }
  const input: DoughnutInput = { labels, data, colors, cutout, format };
  return (
    <ChartCanvas
      height={height}
      inputs={JSON.stringify([labels, data, colors, cutout])}
      build={(theme) => doughnutConfig(input, theme) as unknown as ChartConfiguration}
    />
  );
}

export interface BarChartPanelProps {
  labels: readonly string[];
  series: readonly BarSeries[];
  height?: number;
  format?: ValueFormatter;
  stacked?: boolean;
}

export function BarChartPanel({
  labels,
  series,
  height = 260,
  format = formatChartNaira,
  stacked = false,
}: BarChartPanelProps) {
  if (labels.length === 0) return <EmptyChart height={height}>{EMPTY_BAR_TEXT}</EmptyChart>;
  return (
    <ChartCanvas
      height={height}
      inputs={JSON.stringify([labels, series, stacked])}
      build={(theme) =>
        barConfig({ labels, series, stacked, format }, theme) as unknown as ChartConfiguration
      }
    />
  );
}
