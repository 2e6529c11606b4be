export const OFFLINE_BANNER_TEXT =
  "Offline — showing last-loaded data. Changes will sync automatically once you're back online.";

/** The amber strip a list shows above its rows while they come from the last snapshot. */
export function OfflineBanner() {
  return (
    <div
      className="offline-banner"
      role="status"
      style={{
        padding: 'var(--space-sm, 8px) var(--space-md, 12px)',
        marginBottom: 'var(--space-md, 12px)',
        borderRadius: 'var(--radius-md, 8px)',
        border: '1px solid var(--warning)',
        background: '#f5a62326',
        color: 'var(--warning)',
        fontSize: 12,
        fontWeight: 500,
      }}
    >
      {OFFLINE_BANNER_TEXT}
    </div>
  );
}
