import type { NodeField } from '../model';
import type { Persona } from '../workflow-api';
import { JsonField } from './JsonField';
import { KeyValueField, StringListField } from './ListFields';

export interface FieldInputProps {
  field: NodeField;
  value: unknown;
  /** Stores the field's new value; undefined removes it. */
  onChange: (value: unknown) => void;
  agents: readonly string[];
  personas: readonly Persona[];
}

const BOX =
  'w-full rounded-sm border border-black/15 bg-white px-2 py-1.5 text-xs text-ink outline-none focus:border-blue';

const text = (value: unknown) =>
  typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';

/** The input of one inspector field, by its kind (an unknown kind is a one-line text). */
export function FieldInput({ field, value, onChange, agents, personas }: FieldInputProps) {
  const { label } = field;
  switch (field.type) {
    case 'textarea':
    case 'expression':
      return (
        <textarea
          aria-label={label}
          placeholder={field.placeholder}
          value={text(value)}
          spellCheck={field.type === 'textarea'}
          onChange={(event) => {
            onChange(event.target.value);
          }}
          className={`${BOX} ${field.type === 'expression' ? 'min-h-[48px] font-mono' : 'min-h-[70px]'}`}
        />
      );
    case 'number':
      return (
        <input
          type="number"
          aria-label={label}
          placeholder={field.placeholder}
          value={typeof value === 'number' ? value : text(value)}
          onChange={(event) => {
            const raw = event.target.value;
            const number = Number(raw);
            onChange(raw === '' || !Number.isFinite(number) ? undefined : number);
          }}
          className={BOX}
        />
      );
    case 'checkbox':
      return (
        <input
          type="checkbox"
          aria-label={label}
          checked={value === true}
          onChange={(event) => {
            onChange(event.target.checked);
          }}
          className="h-4 w-4 self-start"
        />
      );
    case 'select':
      return (
        <select
          aria-label={label}
          value={text(value)}
          onChange={(event) => {
            onChange(event.target.value);
          }}
          className={BOX}
        >
          {(field.options ?? []).map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      );
    case 'agent':
      return (
        <select
          aria-label={label}
          value={text(value)}
          onChange={(event) => {
            onChange(event.target.value);
          }}
          className={BOX}
        >
          <option value="">— select agent —</option>
          {agents.map((name) => (
            <option key={name} value={name}>
              {name}
            </option>
          ))}
        </select>
      );
    case 'persona':
      return (
        <select
          aria-label={label}
          value={text(value)}
          onChange={(event) => {
            onChange(event.target.value);
          }}
          className={BOX}
        >
          <option value="">— none —</option>
          {personas.map((persona) => (
            <option key={persona.name} value={persona.name}>
              {persona.role || persona.name}
            </option>
          ))}
        </select>
      );
    case 'json':
      return <JsonField label={label} value={value} onChange={onChange} />;
    case 'stringlist':
      return <StringListField label={label} value={value} onChange={onChange} />;
    case 'keyvalue':
      return <KeyValueField label={label} value={value} onChange={onChange} />;
    default:
      return (
        <input
          aria-label={label}
          placeholder={field.placeholder}
          value={text(value)}
          onChange={(event) => {
            onChange(event.target.value);
          }}
          className={BOX}
        />
      );
  }
}
