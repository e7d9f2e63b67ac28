import { isPlainObject } from '../../lib/plain-object';

// The block of the "json" and text displays scrolls past 200 px (its `max-h`).
// The tokens' monospace stack, as a class.
const MONO = "font-[ui-monospace,'DejaVu_Sans_Mono',monospace]";

// The text form of a value as a script would print it: text as it is, objects as JSON.
function textForm(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return value === undefined ? '' : JSON.stringify(value);
}

function Metric({ data }: { data: unknown }) {
  let value: unknown = data;
  let unit = '';
  if (isPlainObject(data)) {
    value = 'value' in data ? data.value : Object.values(data)[0];
    unit = textForm(data.unit);
  }
  return (
    <div className="flex flex-col items-start">
      <span
        data-testid="data-metric"
        className={`${MONO} text-[42px] leading-tight font-light break-all text-[#5AC8FA]`}
      >
        {textForm(value)}
      </span>
      {unit !== '' && (
        <span data-testid="data-unit" className="text-xs text-grey">
          {unit}
        </span>
      )}
    </div>
  );
}

function lines(data: unknown): string {
  if (Array.isArray(data)) return data.map((item) => `• ${textForm(item)}`).join('\n');
  if (isPlainObject(data)) {
    return Object.entries(data)
      .map(([key, value]) => `${key}: ${textForm(value)}`)
      .join('\n');
  }
  return textForm(data);
}

export interface DataValueProps {
  data: unknown;
  /** "metric", "json", or anything else for text. */
  display: string;
}

/** The data of a data-bound widget in its display. */
export function DataValue({ data, display }: DataValueProps) {
  if (display === 'metric') return <Metric data={data} />;
  const text = display === 'json' ? JSON.stringify(data, null, 2) : lines(data);
  return (
    <pre
      data-testid="data-text"
      className={`m-0 max-h-[200px] overflow-auto text-xs break-words whitespace-pre-wrap text-ink ${
        display === 'json' ? MONO : ''
      }`}
    >
      {text}
    </pre>
  );
}
