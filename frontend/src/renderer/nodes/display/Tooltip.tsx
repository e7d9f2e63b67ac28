import { useState, type ReactNode } from 'react';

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
      style={{ position: 'relative', display: 'inline-flex', width: 'fit-content' }}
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
          <span
            style={{
              position: 'absolute',
              top: '100%',
              left: '50%',
              transform: 'translateX(-50%)',
              borderStyle: 'solid',
              borderWidth: '5px 5px 0 5px',
              borderColor: 'rgba(0,0,0,0.85) transparent transparent transparent',
            }}
          />
        </div>
      )}
    </div>
  );
}
