import { WifiOff } from 'lucide-react';

/** The amber strip over a fashion list shown from its last snapshot, with its own sentence. */
export function FashionOfflineBanner({ text }: { text: string }) {
  return (
    <div className="fashion-offline-banner" role="status">
      <WifiOff size={16} aria-hidden="true" />
      <span>{text}</span>
    </div>
  );
}
