import { List } from 'lucide-react';
import { TextField } from '../../../../ui/TextField';
import { settingsKey } from './settings-keys';

export interface ModelFieldProps {
  value: string;
  onChange: (value: string) => void;
  /** The provider has a model list (a status and a browse button). */
  hasList: boolean;
  loading: boolean;
  count: number;
  onBrowse: () => void;
}

/** The model field: its status beside the label and, where there is a list, the browse button inside it. */
export function ModelField({
  value,
  onChange,
  hasList,
  loading,
  count,
  onBrowse,
}: ModelFieldProps) {
  const { label, placeholder } = settingsKey('LLM_MODEL');
  const status = loading
    ? 'loading…'
    : hasList
      ? count > 0
        ? `${String(count)} available`
        : '(click to load)'
      : '';
  return (
    <div className="flex flex-col gap-1">
      <div className="flex items-baseline gap-2">
        <label htmlFor="settings-model" className="text-[13px] font-semibold text-ink">
          {label}
        </label>
        {status && (
          <span data-testid="model-status" className="text-xs text-grey">
            {status}
          </span>
        )}
      </div>
      <div className="relative">
        <TextField
          id="settings-model"
          value={value}
          placeholder={placeholder}
          autoComplete="off"
          spellCheck={false}
          data-settings-key="LLM_MODEL"
          onChange={onChange}
        />
        {hasList && (
          <button
            type="button"
            title="Browse available models"
            aria-label="Browse available models"
            onClick={onBrowse}
            className="absolute top-1/2 right-1.5 flex h-7 w-7 -translate-y-1/2 cursor-pointer items-center justify-center rounded-sm border-none bg-transparent text-grey hover:bg-black/5 hover:text-ink"
          >
            <List size={16} aria-hidden="true" />
          </button>
        )}
      </div>
    </div>
  );
}
