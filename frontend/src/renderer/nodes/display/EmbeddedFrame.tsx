import type { CSSProperties } from 'react';
import { stopAtControl } from '../../ui-action';
import { FRAME_BOX, FRAME_PAGE } from '../looks';
import type { FramePlan } from './frame-plan';

export interface EmbeddedFrameProps {
  plan: FramePlan;
  /** The box's border and background, as classes; none when absent. */
  look?: string;
  /** The box's size and radius, as the node gives them. */
  boxStyle: CSSProperties;
}

/**
 * A frame of an outside page or document in its box. A refused address draws
 * the box with no frame inside, as a page that failed to load would look.
 * Clicks stop at the frame, so using the page never selects the widget.
 */
export function EmbeddedFrame({ plan, look = '', boxStyle }: EmbeddedFrameProps) {
  return (
    <div
      data-testid="embedded-frame"
      className={`${FRAME_BOX} ${look}`}
      style={boxStyle}
      onClick={stopAtControl}
    >
      {plan.src !== undefined && (
        <iframe src={plan.src} title={plan.title} sandbox={plan.sandbox} className={FRAME_PAGE} />
      )}
    </div>
  );
}
