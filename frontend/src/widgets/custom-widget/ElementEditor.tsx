import { X } from 'lucide-react';
import {
  colorProp,
  isKnownKind,
  KIND_PROPERTIES,
  numberProp,
  SWATCHES,
  type BuilderElement,
  type PropertyControl,
} from './element-kinds';
import { KIND_ICONS } from './kind-icons';

export interface ElementEditorProps {
  element: BuilderElement;
  onChange: (name: string, value: string | number) => void;
  onRemove: () => void;
}

function Control({
  property,
  value,
  onChange,
}: {
  property: PropertyControl;
  value: unknown;
  onChange: (value: string | number) => void;
}) {
  if (property.control === 'text') {
    return (
      <label className="flex flex-col gap-0.5 text-[11px] text-grey">
        {property.name}
        <input
          type="text"
          aria-label={property.name}
          value={typeof value === 'string' ? value : property.fallback}
          onChange={(event) => {
            onChange(event.target.value);
          }}
          className="rounded-sm border border-black/15 bg-white px-2 py-1 text-sm text-ink outline-none focus:border-blue"
        />
      </label>
    );
  }
  if (property.control === 'slider') {
    const current = numberProp(value, property.min, property.max, property.fallback);
    return (
      <label className="flex items-center gap-2 text-[11px] text-grey">
        <span className="w-20 shrink-0">{property.name}</span>
        <input
          type="range"
          aria-label={property.name}
          min={property.min}
          max={property.max}
          step={1}
          value={current}
          onChange={(event) => {
            onChange(Math.round(Number(event.target.value)));
          }}
          className="min-w-0 flex-1"
        />
        <span
          data-testid={`value-${property.name}`}
          className="w-6 text-right text-ink tabular-nums"
        >
          {current}
        </span>
      </label>
    );
  }
  const current = colorProp(value, property.fallback).toUpperCase();
  return (
    <div role="radiogroup" aria-label={property.name} className="flex gap-1">
      {SWATCHES.map((swatch) => (
        <button
          key={swatch}
          type="button"
          role="radio"
          aria-checked={swatch === current}
          aria-label={swatch}
          onClick={() => {
            onChange(swatch);
          }}
          className={`size-5 cursor-pointer rounded-full border border-black/15 ${
            swatch === current ? 'ring-2 ring-blue ring-offset-1' : ''
          }`}
          style={{ background: swatch }}
        />
      ))}
    </div>
  );
}

/** The editor of one element: its kind, a remove button and its property controls. */
export function ElementEditor({ element, onChange, onRemove }: ElementEditorProps) {
  const known = isKnownKind(element.type);
  const Icon = known ? KIND_ICONS[element.type as keyof typeof KIND_ICONS] : null;
  const properties = known ? KIND_PROPERTIES[element.type as keyof typeof KIND_PROPERTIES] : [];
  return (
    <div
      data-testid="element-editor"
      className="flex flex-col gap-2 rounded-md bg-black/[0.03] p-2"
    >
      <div className="flex items-center gap-1.5">
        {Icon && <Icon size={14} className="text-grey" aria-hidden="true" />}
        <span className="flex-1 text-[11px] font-bold tracking-wide text-grey">
          {element.type.toUpperCase()}
        </span>
        <button
          type="button"
          aria-label={`Remove ${element.type}`}
          onClick={onRemove}
          className="flex cursor-pointer rounded-full border-none bg-transparent p-0.5 text-grey hover:bg-black/10"
        >
          <X size={14} aria-hidden="true" />
        </button>
      </div>
      {properties.map((property) => (
        <Control
          key={property.name}
          property={property}
          value={element.props[property.name]}
          onChange={(value) => {
            onChange(property.name, value);
          }}
        />
      ))}
    </div>
  );
}
