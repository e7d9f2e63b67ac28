import type { CSSProperties, ReactNode } from 'react';

export interface BlurLayerProps {
  children?: ReactNode;
  /** Backdrop blur in px. */
  blur?: number;
  background?: string;
  zIndex?: number;
  onClick?: () => void;
  style?: CSSProperties;
}

/** A full-viewport layer that blurs what lies below it: the backdrop of dialogs and panels. */
export function BlurLayer({
  children,
  blur = 20,
  background = 'rgba(0,0,0,0.2)',
  zIndex,
  onClick,
  style,
}: BlurLayerProps) {
  return (
    <div
      data-testid="blur-layer"
      onClick={(event) => {
        if (event.target === event.currentTarget) {
          onClick?.();
        }
      }}
      className="fixed inset-0"
      style={{
        background,
        backdropFilter: `blur(${blur}px)`,
        WebkitBackdropFilter: `blur(${blur}px)`,
        zIndex,
        ...style,
      }}
    >
      {children}
    </div>
  );
}
