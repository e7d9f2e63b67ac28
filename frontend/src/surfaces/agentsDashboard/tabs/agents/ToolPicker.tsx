import { Search } from 'lucide-react';
import { memo, useMemo, useState } from 'react';
import { TOOL_GROUPS, visibleTools } from './tool-visibility';
import type { ToolDetail, ToolProvider } from './tool-providers';

export interface ToolPickerProps {
  providers: readonly ToolProvider[];
  selected: readonly string[];
  onToggle: (tool: string) => void;
  /** "Toggle All" of one provider, over the tools the search shows. */
  onToggleAll: (visible: readonly string[]) => void;
}

interface ToolRowProps {
  tool: ToolDetail;
  on: boolean;
  hidden: boolean;
  onToggle: (tool: string) => void;
}

// A provider may bring hundreds of tools: every row stays mounted and the search only hides
// and shows rows, so a keystroke redraws the rows whose visibility changed and no others.
const ToolRow = memo(function ToolRow({ tool, on, hidden, onToggle }: ToolRowProps) {
  return (
    <label
      hidden={hidden}
      className={`flex cursor-pointer items-start gap-2 rounded-sm px-2 py-1.5 ${
        on ? 'bg-blue/10' : 'hover:bg-black/5'
      }`}
    >
      <input
        type="checkbox"
        checked={on}
        onChange={() => {
          onToggle(tool.name);
        }}
        className="mt-0.5"
      />
      <span className="flex min-w-0 flex-col">
        <span className="text-sm font-semibold break-all text-ink">{tool.name}</span>
        {tool.description && <span className="text-xs text-ink/60">{tool.description}</span>}
      </span>
    </label>
  );
});

interface ProviderToolsProps {
  provider: ToolProvider;
  /** The provider's tools the search shows (its own list when all show). */
  visible: readonly ToolDetail[];
  selected: ReadonlySet<string>;
  onToggle: (tool: string) => void;
  onToggleAll: (visible: readonly string[]) => void;
}

const ProviderTools = memo(function ProviderTools({
  provider,
  visible,
  selected,
  onToggle,
  onToggleAll,
}: ProviderToolsProps) {
  const shown = useMemo(() => new Set(visible), [visible]);
  return (
    <div
      data-testid="tool-provider"
      data-provider={provider.name}
      hidden={visible.length === 0}
      className="flex flex-col gap-1"
    >
      <div className="flex items-center justify-between px-1">
        <span className="text-xs font-bold text-ink">{provider.name}</span>
        <button
          type="button"
          onClick={() => {
            onToggleAll(visible.map((tool) => tool.name));
          }}
          className="cursor-pointer border-none bg-transparent text-xs font-semibold text-blue"
        >
          Toggle All
        </button>
      </div>
      {provider.toolDetails.map((tool, index) => (
        <ToolRow
          // The list never changes order while the picker is open.
          key={index}
          tool={tool}
          on={selected.has(tool.name)}
          hidden={!shown.has(tool)}
          onToggle={onToggle}
        />
      ))}
    </div>
  );
});

/** The tool field: a count that opens a searchable list of every provider's tools. */
export function ToolPicker({ providers, selected, onToggle, onToggleAll }: ToolPickerProps) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const visible = useMemo(
    () => providers.map((provider) => visibleTools(provider, search)),
    [providers, search],
  );
  const chosen = useMemo(() => new Set(selected), [selected]);
  return (
    <div className="flex flex-col gap-2">
      <button
        type="button"
        aria-expanded={open}
        data-testid="tool-picker-toggle"
        onClick={() => {
          setOpen((o) => !o);
        }}
        className="flex cursor-pointer items-center justify-between rounded-sm border border-black/15 bg-white px-3 py-2 text-left text-sm text-ink"
      >
        <span>
          {selected.length === 0
            ? 'Select tools...'
            : `${String(selected.length)} tool(s) selected`}
        </span>
        <span aria-hidden="true">{open ? '▲' : '▼'}</span>
      </button>
      {open && (
        <div
          data-testid="tool-picker"
          className="flex max-h-72 flex-col gap-3 overflow-auto rounded-sm border border-black/10 bg-surface-grey p-3"
        >
          <label className="flex items-center gap-2 rounded-sm border border-black/15 bg-white px-2">
            <Search size={14} className="text-grey" aria-hidden="true" />
            <input
              // The list opens to be searched: the field takes the keys at once.
              autoFocus
              type="search"
              value={search}
              onChange={(event) => {
                setSearch(event.target.value);
              }}
              placeholder="Search tools or plugins..."
              aria-label="Search tools or plugins"
              className="flex-1 border-none bg-transparent py-1.5 text-sm outline-none"
            />
          </label>
          {TOOL_GROUPS.map(({ label, kind }) => (
            <div
              key={label}
              data-group={label}
              hidden={!providers.some((p, i) => p.kind === kind && (visible[i]?.length ?? 0) > 0)}
              className="flex flex-col gap-2"
            >
              <h4 className="m-0 text-[11px] font-bold text-grey">{label}</h4>
              {providers.map((provider, index) =>
                provider.kind === kind ? (
                  <ProviderTools
                    // Two records may share a name.
                    key={`${String(index)}:${provider.name}`}
                    provider={provider}
                    visible={visible[index] ?? []}
                    selected={chosen}
                    onToggle={onToggle}
                    onToggleAll={onToggleAll}
                  />
                ) : null,
              )}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
