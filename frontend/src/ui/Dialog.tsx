import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react';

export interface DialogProps {
  open: boolean;
  /** Asked to close: by Escape or the backdrop where the caller allows it, or by the caller's own buttons. */
  onClose: () => void;
  /** Escape closes (a typed form that must not be lost says no). */
  closeOnEscape?: boolean;
  /** A click on the backdrop closes. */
  closeOnBackdrop?: boolean;
  /** The dialog's accessible name. */
  label: string;
  children: ReactNode;
  /** Classes of the dialog's box (size, padding, background); a click outside it is on the backdrop. */
  className?: string;
}

/**
 * A modal dialog on the native `<dialog>`: while open the rest of the page is
 * inert, so focus stays inside; on close focus goes back to what had it
 * before. Whether Escape and the backdrop close it is the caller's choice.
 */
export function Dialog({
  open,
  onClose,
  closeOnEscape = true,
  closeOnBackdrop = true,
  label,
  children,
  className = 'rounded-lg bg-white p-6 shadow-xl',
}: DialogProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const opener = useRef<Element | null>(null);
  const close = useRef(onClose);
  useLayoutEffect(() => {
    close.current = onClose;
  });

  useEffect(() => {
    const element = dialog.current;
    if (!element || !open) return;
    opener.current = document.activeElement;
    if (!element.open) {
      // Older engines (and jsdom) may lack showModal: an open dialog still shows.
      if (typeof element.showModal === 'function') element.showModal();
      else element.setAttribute('open', '');
    }
    return () => {
      if (element.open) {
        if (typeof element.close === 'function') element.close();
        else element.removeAttribute('open');
      }
      const back = opener.current;
      opener.current = null;
      if (back instanceof HTMLElement && back.isConnected) back.focus();
    };
  }, [open]);

  if (!open) return null;
  return (
    <dialog
      ref={dialog}
      aria-label={label}
      aria-modal="true"
      // A dialog takes the pointer even where it is drawn from a holder that lets it through.
      className="pointer-events-auto m-auto max-h-[90vh] max-w-[90vw] border-none bg-transparent p-0 backdrop:bg-black/20"
      onCancel={(event) => {
        // Escape: the native dialog would close itself; the caller decides instead.
        event.preventDefault();
        if (closeOnEscape) close.current();
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        if (closeOnEscape) close.current();
      }}
      onClick={(event) => {
        // A click on the dialog element itself, not its content, landed on the backdrop.
        if (event.target === event.currentTarget && closeOnBackdrop) close.current();
      }}
    >
      <div className={className}>{children}</div>
    </dialog>
  );
}
