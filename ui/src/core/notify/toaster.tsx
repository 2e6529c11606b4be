import { CircleAlert, CircleCheck, Info } from 'lucide-react';
import { useToastStore, type Toast } from './toast-store';

function ToastIcon({ type }: { type: Toast['type'] }) {
  switch (type) {
    case 'success':
      return <CircleCheck size={16} className="toast-icon" color="var(--success)" aria-hidden />;
    case 'error':
      return <CircleAlert size={16} className="toast-icon" color="var(--danger)" aria-hidden />;
    case 'info':
      return <Info size={16} className="toast-icon" color="var(--brand-blue)" aria-hidden />;
    default:
      // A type nobody knows still gets an icon, just without a meaning colour.
      return <Info size={16} className="toast-icon" aria-hidden />;
  }
}

/** The stack of notices at the top right; the frame mounts it last so it sits on top. */
export function Toaster() {
  const toasts = useToastStore((s) => s.toasts);
  const dismissToast = useToastStore((s) => s.dismissToast);
  if (toasts.length === 0) return null;
  return (
    <div className="toaster" role="status" aria-live="polite">
      {toasts.map((t) => (
        <div
          key={t.id}
          className={`toast-card toast-${t.type}`}
          data-toast-type={t.type}
          onClick={() => dismissToast(t.id)}
        >
          <ToastIcon type={t.type} />
          <span className="toast-message">{t.message}</span>
        </div>
      ))}
    </div>
  );
}
