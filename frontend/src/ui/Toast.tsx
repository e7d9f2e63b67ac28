import { AlertTriangle } from 'lucide-react';
import type { ToastNotice } from './useToast';

export interface ToastProps {
  /** The notice to show; nothing is drawn for null. */
  toast: ToastNotice | null;
  /** A notice that is not a failure shows green (a done action) rather than dark. */
  successTone?: boolean;
}

/** A notice centred 24 px above the bottom of its container: dark (or green), or red with a warning sign. */
export function Toast({ toast, successTone = false }: ToastProps) {
  if (!toast) return null;
  return (
    <div
      role="status"
      data-toast={toast.error ? 'error' : 'info'}
      className={`absolute bottom-6 left-1/2 flex -translate-x-1/2 items-center gap-2 rounded-md px-4 py-2.5 text-white ${
        toast.error ? 'bg-[#D32F2F]' : successTone ? 'bg-[#2E7D32]' : 'bg-ink'
      }`}
    >
      {toast.error && <AlertTriangle size={16} aria-hidden="true" />}
      {toast.text}
    </div>
  );
}
