import { useState } from 'react';
import { toCssColor } from '../../colors';
import { toNumber } from '../../fields';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { CONTROL_FONT } from './look';
import { pick } from './node-fields';

const STAR =
  '12 2 15.09 8.26 22 9.27 17 14.14 18.18 21.02 12 17.77 5.82 21.02 7 14.14 2 9.27 8.91 8.26 12 2';
/** Stars drawn at most: a count from the assistant never builds an unbounded row. */
const MAX_STARS = 50;

/** A row of stars; pointing at one fills up to it, a click sets the value to it. */
export function Rating({ node, widgetId }: ControlProps) {
  const count = Math.min(
    MAX_STARS,
    Math.max(0, Math.floor(toNumber(pick(node, 'max', 'count')) ?? 5)),
  );
  const [value, setValue] = useState(() => toNumber(node.value) ?? 0);
  const [hover, setHover] = useState<number | undefined>(undefined);
  const color = toCssColor(node.color, '#FFD60A');
  const size = toNumber(node.size) ?? 28;

  return (
    <div data-control="rating" onClick={stopAtControl} className={CONTROL_FONT}>
      <FieldLabel text={node.label} />
      <div className="flex items-center">
        <div
          className="flex gap-1"
          onPointerLeave={() => {
            setHover(undefined);
          }}
        >
          {Array.from({ length: count }, (_, i) => {
            const filled = hover === undefined ? i < value : i <= hover;
            return (
              <svg
                key={i}
                data-part="star"
                data-filled={filled}
                width={size}
                height={size}
                viewBox="0 0 24 24"
                onPointerEnter={() => {
                  setHover(i);
                }}
                onClick={() => {
                  setValue(i + 1);
                  sendControlAction(node, widgetId, 'rating_changed', { value: i + 1 });
                }}
                className={`cursor-pointer [transition:transform_0.15s] ${filled ? '[transform:scale(1.1)]' : ''}`}
              >
                <polygon
                  points={STAR}
                  fill={filled ? color : 'none'}
                  stroke={filled ? color : 'rgba(0,0,0,0.25)'}
                  strokeWidth={1.5}
                  strokeLinejoin="round"
                />
              </svg>
            );
          })}
        </div>
        {node.showValue !== false && (
          <span data-part="value" className="ml-2 text-[14px] font-semibold" style={{ color }}>
            {`${value}/${count}`}
          </span>
        )}
      </div>
    </div>
  );
}
