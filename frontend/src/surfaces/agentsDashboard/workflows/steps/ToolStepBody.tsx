import { X } from 'lucide-react';
import { useState } from 'react';
import { addDetail, argRows, argsFromRows, toolMatches, type Tool } from './steps-logic';

export interface ToolStepBodyProps {
  data: Readonly<Record<string, unknown>>;
  tools: readonly Tool[];
  onChange: (patch: Record<string, unknown>) => void;
}

const FIELD =
  'w-full min-w-0 rounded-sm border border-black/15 bg-white px-2.5 py-1.5 text-sm text-ink outline-none focus:border-blue';
const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** A tool step: the chosen tool (or the picker), and its optional details. */
export function ToolStepBody({ data, tools, onChange }: ToolStepBodyProps) {
  const action = text(data.action);
  const [picking, setPicking] = useState(action === '');
  const [query, setQuery] = useState('');
  const rows = argRows(data);
  const [details, setDetails] = useState(rows.length > 0);
  const setRows = (next: readonly (readonly [string, string])[]) => {
    onChange({ args: argsFromRows(next) });
  };
  const matches = toolMatches(tools, query);
  return (
    <div className="flex flex-col gap-2">
      {action && !picking && (
        <button
          type="button"
          onClick={() => {
            setPicking(true);
          }}
          className="self-start rounded-sm bg-green/10 px-3 py-1.5 text-sm font-semibold text-green"
        >
          {`${action} (${text(data.agent)})`}
        </button>
      )}
      {picking && (
        <div data-testid="steps-tool-picker" className="flex flex-col gap-1">
          <input
            aria-label="Search tools"
            placeholder="Search tools… e.g. telegram, email, screenshot"
            value={query}
            onChange={(event) => {
              setQuery(event.target.value);
            }}
            className={FIELD}
          />
          <ul className="flex max-h-48 flex-col overflow-y-auto rounded-sm border border-black/10">
            {matches.length === 0 && (
              <li className="px-2.5 py-1.5 text-xs text-grey">No matching tools.</li>
            )}
            {matches.map((tool) => (
              <li key={`${tool.plugin}/${tool.tool}`}>
                <button
                  type="button"
                  data-testid="steps-tool-match"
                  onClick={() => {
                    onChange({ agent: tool.plugin, action: tool.tool, label: tool.tool });
                    setPicking(false);
                  }}
                  className="flex w-full items-center gap-2 px-2.5 py-1.5 text-left text-sm hover:bg-black/5"
                >
                  <span className="font-semibold text-ink">{tool.tool}</span>
                  <span className="text-xs text-grey">{tool.plugin}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
      <button
        type="button"
        onClick={() => {
          setDetails((open) => !open);
        }}
        className="self-start text-xs font-semibold text-blue"
      >
        {details ? 'Hide details' : 'Details (optional)'}
      </button>
      {details && (
        <div className="flex flex-col gap-1.5">
          {rows.map(([name, value], i) => (
            <div key={i} className="flex items-center gap-1.5">
              <input
                aria-label={`Detail name ${i + 1}`}
                placeholder="name"
                value={name}
                onChange={(event) => {
                  setRows(rows.map((row, j) => (j === i ? [event.target.value, row[1]] : row)));
                }}
                className={`${FIELD} w-1/3 flex-none`}
              />
              <input
                aria-label={`Detail value ${i + 1}`}
                placeholder="value — use $step-id for a previous result"
                value={value}
                onChange={(event) => {
                  setRows(rows.map((row, j) => (j === i ? [row[0], event.target.value] : row)));
                }}
                className={FIELD}
              />
              <button
                type="button"
                aria-label={`Remove detail ${i + 1}`}
                onClick={() => {
                  setRows(rows.filter((_, j) => j !== i));
                }}
                className="flex h-7 w-7 flex-none items-center justify-center rounded-sm text-grey hover:bg-black/5"
              >
                <X size={14} />
              </button>
            </div>
          ))}
          <button
            type="button"
            onClick={() => {
              const next = addDetail(rows);
              if (next) setRows(next);
            }}
            className="self-start text-xs font-semibold text-blue"
          >
            + Add detail
          </button>
        </div>
      )}
    </div>
  );
}
