import type { ReactNode } from 'react';

export interface CardProps {
  title: string | undefined;
  subtitle: string | undefined;
  /** 0 to 3. */
  elevation: number;
  width: number | string;
  borderRadius: number;
  /** CSS padding of the body. */
  padding: string;
  /** The child, the children, then the Markdown content, in that order. */
  body: ReactNode;
  /** Drawn right-aligned under the body; absent for none. */
  actions: ReactNode;
}

/** The shadow of each elevation; higher elevations count as 3. */
export const CARD_SHADOWS = [
  'none',
  '0 2px 8px rgba(0,0,0,0.15)',
  '0 4px 16px rgba(0,0,0,0.2)',
  '0 8px 32px rgba(0,0,0,0.25)',
] as const;

/** A frosted card with an optional header, its body, and a row of actions. */
export function Card({
  title,
  subtitle,
  elevation,
  width,
  borderRadius,
  padding,
  body,
  actions,
}: CardProps) {
  return (
    <div
      data-testid="card"
      style={{
        width,
        position: 'relative',
        boxSizing: 'border-box',
        background: 'rgba(255,255,255,0.7)',
        backdropFilter: 'blur(25px)',
        borderRadius,
        border: '1.5px solid rgba(255,255,255,0.5)',
        overflow: 'hidden',
        boxShadow: CARD_SHADOWS[elevation],
      }}
    >
      {(title !== undefined || subtitle !== undefined) && (
        <div className="px-4 pt-3.5">
          {title !== undefined && (
            <div className="font-nunito text-[16px] font-bold text-[rgba(0,0,0,0.95)]">{title}</div>
          )}
          {subtitle !== undefined && (
            <div className="mt-0.5 text-[13px] text-[rgba(0,0,0,0.5)]">{subtitle}</div>
          )}
        </div>
      )}
      <div data-testid="card-body" style={{ padding }}>
        {body}
      </div>
      {actions !== undefined && (
        <div
          data-testid="card-actions"
          style={{ display: 'flex', justifyContent: 'flex-end', gap: 8, padding: '0 16px 14px' }}
        >
          {actions}
        </div>
      )}
    </div>
  );
}
