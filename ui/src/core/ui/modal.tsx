import type { ReactNode } from 'react';

export interface ModalProps {
  open: boolean;
  onClose?: () => void;
  title?: ReactNode;
  /** Panel width in pixels; never wider than the window less 40px. */
  width?: number;
  children?: ReactNode;
  footer?: ReactNode;
}

/**
 * Every dialog of the program. Only a press that starts on the backdrop itself
 * closes it, so a drag that begins inside the panel (selecting text in a field)
 * and ends outside never loses the form.
 */
export function Modal({ open, onClose, title, width = 600, children, footer }: ModalProps) {
  if (!open) return null;
  return (
    <div
      className="modal-backdrop"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose?.();
      }}
    >
      <div
        className="modal-panel"
        role="dialog"
        aria-modal="true"
        style={{ width, maxWidth: 'calc(100vw - 40px)' }}
      >
        {title !== undefined && title !== null && <h3 className="modal-title">{title}</h3>}
        <div className="modal-body">{children}</div>
        {footer !== undefined && footer !== null && <div className="modal-footer">{footer}</div>}
      </div>
    </div>
  );
}
