import { ANCHOR_BOX } from '../looks';
import type { ReactNode } from 'react';

export interface BadgeProps {
  /** The bubble's text; absent draws the dot (or nothing, when `dot` is false). */
  bubble: string | undefined;
  dot: boolean;
  color: string;
  child: ReactNode;
}

/** The child with a count bubble or a dot at its top right corner. */
export function Badge({ bubble, dot, color, child }: BadgeProps) {
  return (
    <div data-testid="badge" className={ANCHOR_BOX}>
      {child}
      {bubble !== undefined ? (
        <span
          data-testid="badge-count"
          className="absolute -top-1 -right-1 box-border flex h-[18px] min-w-[18px] items-center justify-center rounded-[9px] px-[5px] text-[10px] font-bold text-white shadow-[0_1px_3px_rgba(0,0,0,0.3)]"
          style={{ backgroundColor: color }}
        >
          {bubble}
        </span>
      ) : (
        dot && (
          <span
            data-testid="badge-dot"
            className="absolute -top-0.5 -right-0.5 h-2.5 w-2.5 rounded-full"
            style={{ backgroundColor: color }}
          />
        )
      )}
    </div>
  );
}
