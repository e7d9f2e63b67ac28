import { useState } from 'react';

export interface JsonFieldProps {
  value: unknown;
  onChange: (value: unknown) => void;
  label: string;
}

const asText = (value: unknown) => JSON.stringify(value ?? {}, null, 2);

/**
 * A value edited as JSON. Each keystroke is parsed (empty text is an empty object): a valid
 * text is stored; an invalid one keeps the last valid value and shows the parser's message.
 * The text is the node's own: the inspector mounts one field per node and key.
 */
export function JsonField({ value, onChange, label }: JsonFieldProps) {
  const [text, setText] = useState(() => asText(value));
  const [error, setError] = useState<string | null>(null);
  return (
    <>
      <textarea
        aria-label={label}
        aria-invalid={error ? true : undefined}
        value={text}
        spellCheck={false}
        onChange={(event) => {
          const next = event.target.value;
          setText(next);
          try {
            const parsed: unknown = next.trim() === '' ? {} : JSON.parse(next);
            setError(null);
            onChange(parsed);
          } catch (e) {
            setError(e instanceof Error ? e.message : String(e));
          }
        }}
        className={`min-h-[70px] w-full rounded-sm border bg-white px-2 py-1.5 font-mono text-xs text-ink outline-none ${
          error ? 'border-red' : 'border-black/15 focus:border-blue'
        }`}
      />
      {error && (
        <span data-testid="wf-json-error" className="text-[11px] text-red">
          {error}
        </span>
      )}
    </>
  );
}
