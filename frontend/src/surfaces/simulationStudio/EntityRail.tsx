import { isPlainObject } from '../../lib/plain-object';
import type { SimSpec } from '../../simulation/sim-spec';
import { pointerOf, valueAtPointer } from './studio-logic';

const finite = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isFinite(value) ? value : undefined;

interface Slider {
  label: string;
  pointer: string | null;
  min: number;
  max: number;
  step: number;
  value: number;
}

/** A control as its slider reads it; the value is the description's, else `min`, else 0. */
function sliderOf(spec: SimSpec, control: unknown): Slider | null {
  if (!isPlainObject(control)) return null;
  const min = finite(control.min) ?? 0;
  const max = finite(control.max) ?? 5;
  const step = finite(control.step) ?? 0.1;
  const pointer = typeof control.bind === 'string' ? pointerOf(control.bind) : null;
  const bound = pointer === null ? undefined : valueAtPointer(spec, pointer);
  const value = finite(bound === undefined ? undefined : Number(bound)) ?? finite(control.min) ?? 0;
  return {
    label: typeof control.label === 'string' ? control.label : '',
    pointer,
    min,
    max,
    step,
    value,
  };
}

const heading = 'px-3 pb-1 pt-3 text-[11px] font-bold uppercase tracking-wide text-black/45';

export interface EntityRailProps {
  spec: SimSpec;
  onParameter: (pointer: string, value: number) => void;
}

/** The left rail: what the description holds, and a slider for each of its parameters. */
export function EntityRail({ spec, onParameter }: EntityRailProps) {
  const sliders = spec.controls.map((control) => sliderOf(spec, control));
  return (
    <div className="flex w-[240px] shrink-0 flex-col overflow-y-auto border-r border-black/10">
      <div className={heading}>Entities · {spec.entities.length}</div>
      {spec.entities.length === 0 ? (
        <div className="px-3 text-xs text-black/45">No entities</div>
      ) : (
        spec.entities.map((entity, index) => (
          <div key={index} className="flex gap-2 px-3 py-0.5 text-xs">
            <span className="min-w-0 flex-1 truncate font-semibold">{String(entity.id)}</span>
            <span className="text-black/45">{String(entity.geo)}</span>
          </div>
        ))
      )}
      <div className={heading}>Systems · {spec.systems.length}</div>
      {spec.systems.length === 0 ? (
        <div className="px-3 text-xs text-black/45">No systems</div>
      ) : (
        spec.systems.map((system, index) => (
          <div key={index} className="flex gap-2 px-3 py-0.5 text-xs">
            <span className="min-w-0 flex-1 truncate font-semibold">{String(system.type)}</span>
            <span className="truncate text-black/45">
              {system.type === 'physics'
                ? 'world'
                : typeof system.target === 'string'
                  ? system.target
                  : ''}
            </span>
          </div>
        ))
      )}
      {sliders.length > 0 && (
        <>
          <div className={heading}>Parameters</div>
          {sliders.map((slider, index) =>
            slider === null ? null : (
              <label key={index} className="flex flex-col gap-1 px-3 py-1 text-xs">
                <span className="flex gap-2">
                  <span className="min-w-0 flex-1 truncate font-semibold">{slider.label}</span>
                  <span className="tabular-nums text-black/55">{slider.value.toFixed(2)}</span>
                </span>
                <input
                  type="range"
                  aria-label={slider.label}
                  min={slider.min}
                  max={slider.max}
                  step={slider.step}
                  value={slider.value}
                  className="w-full accent-[#7c5cff]"
                  onChange={(event) => {
                    if (slider.pointer !== null) {
                      onParameter(slider.pointer, Number(event.currentTarget.value));
                    }
                  }}
                />
              </label>
            ),
          )}
        </>
      )}
    </div>
  );
}
