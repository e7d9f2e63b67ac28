import type { CSSProperties } from 'react';
import { stopAtControl } from '../../ui-action';
import type { FramePlan } from './frame-plan';

export interface EmbeddedFrameProps {
  plan: FramePlan;
  /** The box's look: size, border, radius, background. */
  boxStyle: CSSProperties;
}

/**
 * A frame of an outside page or document in its box. A refused address draws
 * the box with no frame inside, as a page that failed to load would look.
 * Clicks stop at the frame, so using the page never selects the widget.
 */
export function EmbeddedFrame({ plan, boxStyle }: EmbeddedFrameProps) {
  return (
    <div
      data-testid="embedded-frame"
      style={{ boxSizing: 'border-box', overflow: 'hidden', ...boxStyle }}
      onClick={stopAtControl}
    >
      {plan.src !== undefined && (
        <iframe
          src={plan.src}
          title={plan.title}
          sandbox={plan.sandbox}
          style={{ width: '100%', height: '100%', border: 'none', display: 'block' }}
        />
      )}
    </div>
  );
}
