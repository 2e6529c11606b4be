// Stands in for the chart library in tests of pages that draw charts: jsdom
// has no canvas, and those tests check the page around the charts.
//   vi.mock('@/core/charts/chart-library', () => import('@/core/test-support/chart-library-stub'));
export class Chart {
  destroy(): void {}
}
