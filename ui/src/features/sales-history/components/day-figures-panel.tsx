import { formatNaira, formatNumber } from '@/core/format';
import { dayCards, type DayFigures, type SalesStats } from '../lib/day-figures';
import type { TabCounts, ViewTab } from '../lib/history-rows';

export function DayFiguresCards({ figures }: { figures: DayFigures }) {
  return (
    <div className="sh-figures">
      {dayCards(figures).map((card) => (
        <div key={card.label} className={`sh-figure${card.tone ? ` sh-tone-${card.tone}` : ''}`}>
          <div className="sh-figure-label">{card.label}</div>
          <div className="sh-figure-value">
            {card.plain ? formatNumber(card.value) : formatNaira(card.value)}
          </div>
        </div>
      ))}
    </div>
  );
}

const TABS: readonly { tab: ViewTab; label: string; className: string }[] = [
  { tab: 'ALL', label: 'All Sales', className: 'tab-all' },
  { tab: 'DEBTOR', label: 'Debtor Sales', className: 'tab-debtor' },
  { tab: 'PARTIAL', label: 'Partial Sales', className: 'tab-partial' },
];

export function ViewTabs({
  tab,
  counts,
  onChange,
}: {
  tab: ViewTab;
  counts: TabCounts;
  onChange: (tab: ViewTab) => void;
}) {
  return (
    <div className="sh-view-tabs" role="tablist">
      {TABS.map((t) => (
        <button
          key={t.tab}
          type="button"
          role="tab"
          aria-selected={tab === t.tab}
          className={`sh-view-tab ${t.className}${tab === t.tab ? ' active' : ''}`}
          onClick={() => onChange(t.tab)}
        >
          {t.label} ({counts[t.tab]})
        </button>
      ))}
    </div>
  );
}

/** Today, this week and overall for the debtor or the part-payment tab. */
export function StatsPanel({ kind, stats }: { kind: 'DEBTOR' | 'PARTIAL'; stats: SalesStats }) {
  const word = kind === 'DEBTOR' ? 'Debtor' : 'Partial';
  const owed = kind === 'DEBTOR' ? 'unpaid' : 'balance';
  const periods = [
    { title: `Today ${word}`, stat: stats.today },
    { title: `Weekly ${word}`, stat: stats.weekly },
    { title: `Overall ${word}`, stat: stats.overall },
  ];
  return (
    <div className={`sh-stats ${kind === 'DEBTOR' ? 'sh-stats-debtor' : 'sh-stats-partial'}`}>
      {periods.map((p) => (
        <div key={p.title}>
          <div className="sh-stat-title">{p.title}</div>
          <div className="sh-stat-count">{p.stat.count} sales</div>
          <div className="sh-stat-amount">
            {formatNaira(p.stat.remainingAmount)} {owed}
          </div>
        </div>
      ))}
    </div>
  );
}
