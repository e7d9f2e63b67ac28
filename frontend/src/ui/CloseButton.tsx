import { X } from 'lucide-react';
import type { CSSProperties, MouseEvent } from 'react';

export interface CloseButtonProps {
  onClose: (event: MouseEvent<HTMLButtonElement>) => void;
  /** Diameter in px. */
  size?: number;
  label?: string;
  /** Dark glyph on a light disc, or the reverse. */
  tone?: 'light' | 'dark';
  /** Placement classes of the caller (position, offsets, opacity). */
  className?: string;
  style?: CSSProperties;
}

/** The round close button of frames, panels and toasts. */
export function CloseButton({
  onClose,
  size = 24,
  label = 'Close',
  tone = 'light',
  className = '',
  style,
}: CloseButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onClose}
      className={`flex cursor-pointer items-center justify-center rounded-full border-none p-0 ${
        tone === 'light'
          ? 'bg-[rgba(0,0,0,0.08)] text-ink'
          : 'bg-[rgba(255,255,255,0.18)] text-white'
      } ${className}`}
      style={{ width: size, height: size, ...style }}
    >
      <X size={Math.round(size * 0.55)} strokeWidth={2.5} aria-hidden="true" />
    </button>
  );
}
