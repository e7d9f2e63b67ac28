import { useId, type InputHTMLAttributes } from 'react';

export interface TextFieldProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'value' | 'onChange' | 'className'
> {
  value: string;
  /** Every change, key by key, as the field's whole text. */
  onChange: (text: string) => void;
  /** Shown above the field and given to it as its accessible name. */
  label?: string;
  /** Shown under the field in red; the field is marked invalid while there is one. */
  error?: string | null | undefined;
  className?: string;
}

/** A labelled one-line text field on the light panels. */
export function TextField({
  value,
  onChange,
  label,
  error,
  className = '',
  id,
  ...input
}: TextFieldProps) {
  const ownId = useId();
  const fieldId = id ?? ownId;
  const errorId = `${fieldId}-error`;
  return (
    <div className={`flex flex-col gap-1 ${className}`}>
      {label && (
        <label htmlFor={fieldId} className="text-[13px] font-semibold text-ink">
          {label}
        </label>
      )}
      <input
        {...input}
        id={fieldId}
        value={value}
        onChange={(event) => {
          onChange(event.target.value);
        }}
        aria-invalid={error ? true : undefined}
        aria-describedby={error ? errorId : undefined}
        className={`rounded-sm border bg-white px-3 py-2 text-sm text-ink outline-none focus:border-blue ${
          error ? 'border-red' : 'border-black/15'
        }`}
      />
      {error && (
        <span id={errorId} className="text-xs text-red">
          {error}
        </span>
      )}
    </div>
  );
}
