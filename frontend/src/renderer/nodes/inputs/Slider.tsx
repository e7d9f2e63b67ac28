import { useState, type CSSProperties } from 'react';
import { toCssColor } from '../../colors';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT, controlWidth } from './look';
import { textOf } from './node-fields';
import { fractionOf, rangeOf } from './number-fields';
import './slider.css';

const TRACK_REST = 'rgba(0,0,0,0.15)';

/** A range slider filled in its colour up to the value, with its label line and bounds. */
export function Slider({ node, widgetId }: ControlProps) {
  const { min, max, step, value: initial } = rangeOf(node, { min: 0, max: 100 });
  const [value, setValue] = useState(initial);
  const color = toCssColor(node.color, CONTROL_BLUE);
  const suffix = textOf(node.suffix);
  const percent = fractionOf(value, min, max) * 100;

  return (
    <div
      data-control="slider"
      onClick={stopAtControl}
      className={CONTROL_FONT}
      style={{ width: controlWidth(node) }}
    >
      {node.label !== undefined && node.label !== null && (
        <div className="mb-1.5 flex justify-between text-[13px] text-[rgba(0,0,0,0.7)]">
          <span>{textOf(node.label)}</span>
          <span data-part="value" className="font-semibold" style={{ color }}>
            {`${value}${suffix}`}
          </span>
        </div>
      )}
      <input
        type="range"
        className="devodiz-range m-0 h-1.5 w-full cursor-pointer appearance-none rounded-[3px]"
        min={min}
        max={max}
        step={step}
        value={value}
        onChange={(e) => {
          const next = Number(e.target.value);
          setValue(next);
          sendControlAction(node, widgetId, 'slider_changed', { value: next });
        }}
        style={{
          background: `linear-gradient(to right, ${color} 0%, ${color} ${percent}%, ${TRACK_REST} ${percent}%, ${TRACK_REST} 100%)`,
          accentColor: color,
          ...({ '--slider-color': color } as CSSProperties),
        }}
      />
      {node.showMinMax !== false && (
        <div
          data-part="bounds"
          className="mt-1 flex justify-between text-[11px] text-[rgba(0,0,0,0.4)]"
        >
          <span>{min}</span>
          <span>{max}</span>
        </div>
      )}
    </div>
  );
}
