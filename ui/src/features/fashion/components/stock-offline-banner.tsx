import { WifiOff } from 'lucide-react';

/** The amber strip over fashion stock shown from the last snapshot, with its own sentence. */
export function StockOfflineBanner({ text }: { text: string }) {
  return (
    <div className="fashion-offline-banner" role="status">
      <WifiOff size={16} aria-hidden="true" />
      <span>{text}</span>
    </div>
  );
}
