import { useState, type ReactNode } from 'react';
import { ANCHOR_BOX } from '../looks';

export interface TooltipProps {
  message: string;
  child: ReactNode;
}

/** The child; while the pointer is over it, the message in a bubble centred 8 px above it. */
export function Tooltip({ message, child }: TooltipProps) {
  const [over, setOver] = useState(false);
  return (
    <div
      data-testid="tooltip"
      className={ANCHOR_BOX}
      onMouseEnter={() => {
        setOver(true);
      }}
      onMouseLeave={() => {
        setOver(false);
      }}
    >
      {child}
      {over && message !== '' && (
        <div
          data-testid="tooltip-bubble"
          role="tooltip"
          style={{
            position: 'absolute',
            bottom: 'calc(100% + 8px)',
            left: '50%',
            transform: 'translateX(-50%)',
            padding: '6px 12px',
            borderRadius: 8,
            background: 'rgba(255,255,255,0.95)',
            color: '#1d1d1f',
            fontSize: 12,
            whiteSpace: 'nowrap',
            border: '1px solid rgba(0,0,0,0.08)',
            boxShadow: '0 4px 12px rgba(0,0,0,0.3)',
            zIndex: 1000,
            pointerEvents: 'none',
          }}
        >
          {message}
          <span className="absolute top-full left-1/2 border-[5px] border-b-0 border-solid border-transparent border-t-[rgba(0,0,0,0.85)] [transform:translateX(-50%)]" />
        </div>
      )}
    </div>
  );
}
