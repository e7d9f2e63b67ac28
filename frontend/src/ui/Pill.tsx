import type { ReactNode } from 'react';

export interface PillProps {
  children: ReactNode;
  /** The colour family; `selected` fills it. */
  tone?: 'neutral' | 'blue' | 'green' | 'orange' | 'red' | 'indigo';
  selected?: boolean;
  /** Makes the pill a button. */
  onClick?: () => void;
  title?: string;
}

const TONES = {
  neutral: ['bg-black/5 text-ink', 'bg-ink text-white'],
  blue: ['bg-blue/10 text-blue', 'bg-blue text-white'],
  green: ['bg-green/10 text-green', 'bg-green text-white'],
  orange: ['bg-orange/10 text-orange', 'bg-orange text-white'],
  red: ['bg-red/10 text-red', 'bg-red text-white'],
  indigo: ['bg-indigo/10 text-indigo', 'bg-indigo text-white'],
} as const;

/** A small rounded label (a status, a count, a filter); a button when it has `onClick`. */
export function Pill({ children, tone = 'neutral', selected = false, onClick, title }: PillProps) {
  const look = `inline-flex items-center gap-1 rounded-full px-2.5 py-0.5 text-xs font-semibold ${
    TONES[tone][selected ? 1 : 0]
  }`;
  if (!onClick) {
    return (
      <span className={look} title={title}>
        {children}
      </span>
    );
  }
  return (
    <button
      type="button"
      className={`${look} cursor-pointer border-none`}
      aria-pressed={selected}
      title={title}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
