import { X } from 'lucide-react';
import type { CSSProperties, MouseEvent } from 'react';

export interface CloseButtonProps {
  onClose: (event: MouseEvent<HTMLButtonElement>) => void;
  /** Diameter in px. */
  size?: number;
  label?: string;
  /** Dark glyph on a light disc, or the reverse. */
  tone?: 'light' | 'dark';
  style?: CSSProperties;
}

/** The round close button of frames, panels and toasts. */
export function CloseButton({
  onClose,
  size = 24,
  label = 'Close',
  tone = 'light',
  style,
}: CloseButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onClose}
      style={{
        width: size,
        height: size,
        borderRadius: '50%',
        border: 'none',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        padding: 0,
        cursor: 'pointer',
        background: tone === 'light' ? 'rgba(0,0,0,0.08)' : 'rgba(255,255,255,0.18)',
        color: tone === 'light' ? '#1d1d1f' : '#fff',
        ...style,
      }}
    >
      <X size={Math.round(size * 0.55)} strokeWidth={2.5} aria-hidden="true" />
    </button>
  );
}
