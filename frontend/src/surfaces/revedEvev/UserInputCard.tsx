import { useState, type KeyboardEvent } from 'react';
import { isPlainObject } from '../../lib/plain-object';

const MAX_OPTIONS = 6;
const MAX_FIELDS = 5;

interface CardField {
  label: string;
  placeholder?: string;
}

const asText = (v: unknown): string =>
  typeof v === 'string' ? v : typeof v === 'number' || typeof v === 'boolean' ? String(v) : '';

/** The card's `data`, read defensively: the agent's JSON may be any shape. */
export function readCard(data: unknown) {
  const d = isPlainObject(data) ? data : {};
  const options = Array.isArray(d.options) ? d.options.slice(0, MAX_OPTIONS).map(asText) : [];
  const fields: CardField[] = Array.isArray(d.fields)
    ? d.fields
        .filter((f): f is Record<string, unknown> => isPlainObject(f) && f.label !== undefined)
        .slice(0, MAX_FIELDS)
        .map((f) => ({ label: asText(f.label), placeholder: asText(f.placeholder) }))
    : [];
  return {
    title: asText(d.title) || 'Input needed',
    question: asText(d.question) || 'I need a bit more information.',
    options,
    fields,
    freeText: d.allow_free_text !== false && fields.length === 0,
  };
}

/** The answer: one "label: value" line per filled field, then the free text; may be empty. */
export function cardAnswer(fields: readonly CardField[], values: readonly string[], free: string) {
  const lines = fields.flatMap((f, i) => {
    const value = (values[i] ?? '').trim();
    return value === '' ? [] : [`${f.label}: ${value}`];
  });
  const rest = free.trim();
  if (rest !== '') lines.push(rest);
  return lines.join('\n');
}

export interface UserInputCardProps {
  data: unknown;
  /** The card belongs to the last assistant message and nothing is busy. */
  interactive: boolean;
  respond: (text: string) => void;
}

/** A question from the agent with options, fields or a free-text box; it answers once. */
export function UserInputCard({ data, interactive, respond }: UserInputCardProps) {
  const card = readCard(data);
  const [values, setValues] = useState<string[]>(() => card.fields.map(() => ''));
  const [free, setFree] = useState('');
  const [sent, setSent] = useState(false);
  const live = interactive && !sent;
  const answer = (text: string) => {
    if (!live || text === '') return;
    setSent(true);
    respond(text);
  };
  const sendTyped = () => {
    answer(cardAnswer(card.fields, values, free));
  };
  const onFieldKey = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && values.some((v) => v.trim() !== '')) {
      e.preventDefault();
      sendTyped();
    }
  };
  const onFreeKey = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && !e.shiftKey) {
      e.preventDefault();
      sendTyped();
    }
  };
  return (
    <div
      data-user-input-card
      className={`mt-2 flex flex-col gap-2.5 rounded-[14px] border border-[rgba(0,0,0,0.1)] bg-white p-4 ${
        live ? 'opacity-100' : 'opacity-75'
      }`}
    >
      <div className="font-bold">{card.title}</div>
      <div className="text-[#444]">{card.question}</div>
      {card.options.length > 0 && (
        <div className="flex flex-wrap gap-2">
          {card.options.map((option, i) => (
            <button
              key={`${String(i)}-${option}`}
              type="button"
              disabled={!live}
              onClick={() => {
                answer(option);
              }}
              className={`${CHIP_BUTTON} bg-[#f6f6f8]`}
            >
              {option}
            </button>
          ))}
        </div>
      )}
      {card.fields.map((field, i) => (
        <label key={`${String(i)}-${field.label}`} className="flex flex-col gap-1">
          <span className="text-[13px] text-[#555]">{field.label}</span>
          <input
            value={values[i] ?? ''}
            placeholder={field.placeholder}
            disabled={!live}
            onChange={(e) => {
              const next = [...values];
              next[i] = e.target.value;
              setValues(next);
            }}
            onKeyDown={onFieldKey}
            className={FIELD}
          />
        </label>
      ))}
      {card.freeText && (
        <textarea
          value={free}
          placeholder="Type your answer..."
          disabled={!live}
          rows={2}
          onChange={(e) => {
            setFree(e.target.value);
          }}
          onKeyDown={onFreeKey}
          className={FIELD}
        />
      )}
      {(card.fields.length > 0 || card.freeText) && (
        <button
          type="button"
          disabled={!live}
          onClick={sendTyped}
          className={`${CHIP_BUTTON} self-end bg-ink text-white`}
        >
          Send
        </button>
      )}
      {sent && <div className="text-[13px] text-[#2E7D32]">Answer sent</div>}
      {!sent && !interactive && (
        <div className="text-[13px] text-[#777]">Answered in the conversation below.</div>
      )}
    </div>
  );
}

const CHIP_BUTTON = 'cursor-pointer rounded-full border border-[rgba(0,0,0,0.15)] px-3.5 py-1.5';

const FIELD = 'resize-y rounded-sm border border-[rgba(0,0,0,0.15)] px-2.5 py-2';
