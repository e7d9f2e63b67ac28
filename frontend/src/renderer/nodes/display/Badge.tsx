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
    <div
      data-testid="badge"
      style={{ position: 'relative', display: 'inline-flex', width: 'fit-content' }}
    >
      {child}
      {bubble !== undefined ? (
        <span
          data-testid="badge-count"
          style={{
            position: 'absolute',
            top: -4,
            right: -4,
            height: 18,
            minWidth: 18,
            boxSizing: 'border-box',
            borderRadius: 9,
            padding: '0 5px',
            backgroundColor: color,
            color: 'white',
            fontSize: 10,
            fontWeight: 'bold',
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            boxShadow: '0 1px 3px rgba(0,0,0,0.3)',
          }}
        >
          {bubble}
        </span>
      ) : (
        dot && (
          <span
            data-testid="badge-dot"
            style={{
              position: 'absolute',
              top: -2,
              right: -2,
              width: 10,
              height: 10,
              borderRadius: '50%',
              backgroundColor: color,
            }}
          />
        )
      )}
    </div>
  );
}
