import { WifiOff } from 'lucide-react';

/** The amber strip over a tailoring list while it shows the last snapshot. */
export function TailoringOfflineBanner({ text }: { text: string }) {
  return (
    <div className="tailor-offline-banner" role="status">
      <WifiOff size={16} aria-hidden="true" />
      <span>{text}</span>
    </div>
  );
}
