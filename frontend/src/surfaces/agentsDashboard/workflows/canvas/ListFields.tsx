import { Plus, X } from 'lucide-react';

const INPUT =
  'min-w-0 flex-1 rounded-sm border border-black/15 bg-white px-2 py-1 text-xs text-ink outline-none focus:border-blue';
const REMOVE = 'flex h-6 w-6 items-center justify-center rounded-sm text-grey hover:bg-black/5';
const ADD =
  'flex items-center gap-1 self-start rounded-sm px-2 py-1 text-xs font-semibold text-blue hover:bg-blue/10';

const texts = (value: unknown): string[] =>
  Array.isArray(value)
    ? value.map((entry) => (typeof entry === 'string' ? entry : String(entry)))
    : [];

export interface StringListFieldProps {
  value: unknown;
  onChange: (value: string[]) => void;
  label: string;
}

/** A list of texts: one input per entry with a remove button, and "Add". */
export function StringListField({ value, onChange, label }: StringListFieldProps) {
  const entries = texts(value);
  return (
    <div className="flex flex-col gap-1">
      {entries.map((entry, i) => (
        <div key={i} className="flex items-center gap-1">
          <input
            aria-label={`${label} ${i + 1}`}
            className={INPUT}
            value={entry}
            onChange={(event) => {
              onChange(entries.map((old, j) => (j === i ? event.target.value : old)));
            }}
          />
          <button
            type="button"
            aria-label={`Remove ${label} ${i + 1}`}
            className={REMOVE}
            onClick={() => {
              onChange(entries.filter((_, j) => j !== i));
            }}
          >
            <X size={12} />
          </button>
        </div>
      ))}
      <button
        type="button"
        className={ADD}
        onClick={() => {
          onChange([...entries, '']);
        }}
      >
        <Plus size={12} /> Add
      </button>
    </div>
  );
}

interface Pair {
  key: string;
  value: string;
}

const pairs = (value: unknown): Pair[] =>
  Array.isArray(value)
    ? value.map((entry) => {
        const record =
          typeof entry === 'object' && entry !== null ? (entry as Record<string, unknown>) : {};
        const text = (v: unknown) =>
          typeof v === 'string' ? v : v === undefined ? '' : JSON.stringify(v);
        return { key: text(record.key), value: text(record.value) };
      })
    : [];

export interface KeyValueFieldProps {
  value: unknown;
  onChange: (value: Pair[]) => void;
  label: string;
}

/** A list of key and value pairs: one row each with a remove button, and "Add". */
export function KeyValueField({ value, onChange, label }: KeyValueFieldProps) {
  const rows = pairs(value);
  const edit = (i: number, change: Partial<Pair>) => {
    onChange(rows.map((row, j) => (j === i ? { ...row, ...change } : row)));
  };
  return (
    <div className="flex flex-col gap-1">
      {rows.map((row, i) => (
        <div key={i} className="flex items-center gap-1">
          <input
            aria-label={`${label} key ${i + 1}`}
            placeholder="key"
            className={INPUT}
            value={row.key}
            onChange={(event) => {
              edit(i, { key: event.target.value });
            }}
          />
          <input
            aria-label={`${label} value ${i + 1}`}
            placeholder="value / $expr"
            className={INPUT}
            value={row.value}
            onChange={(event) => {
              edit(i, { value: event.target.value });
            }}
          />
          <button
            type="button"
            aria-label={`Remove ${label} ${i + 1}`}
            className={REMOVE}
            onClick={() => {
              onChange(rows.filter((_, j) => j !== i));
            }}
          >
            <X size={12} />
          </button>
        </div>
      ))}
      <button
        type="button"
        className={ADD}
        onClick={() => {
          onChange([...rows, { key: '', value: '' }]);
        }}
      >
        <Plus size={12} /> Add
      </button>
    </div>
  );
}
