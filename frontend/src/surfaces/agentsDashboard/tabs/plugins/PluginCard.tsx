import { Code, Cpu, Globe, Puzzle, Trash2, type LucideIcon } from 'lucide-react';
import type { AgentRecord } from '../../agent-records';

export interface PluginCardProps {
  agent: AgentRecord;
  onRemove: (agent: AgentRecord) => void;
}

/** Each plugin type's icon and its colour; any other type is grey. */
const TYPES: Readonly<Record<string, { icon: LucideIcon; colour: string }>> = {
  native: { icon: Cpu, colour: 'text-[#039BE5] bg-[#039BE5]/10' },
  external: { icon: Globe, colour: 'text-[#FB8C00] bg-[#FB8C00]/10' },
  custom: { icon: Code, colour: 'text-[#8E24AA] bg-[#8E24AA]/10' },
};
const OTHER = { icon: Puzzle, colour: 'text-grey bg-grey/10' };

/** One plugin: its type, whether it is active, what it offers, and its removal. */
export function PluginCard({ agent, onRemove }: PluginCardProps) {
  const type = String(agent.type);
  const look = (Object.hasOwn(TYPES, type) ? TYPES[type] : undefined) ?? OTHER;
  const Icon = look.icon;
  const tools = Array.isArray(agent.tools) ? agent.tools.length : 0;
  const name = typeof agent.name === 'string' ? agent.name : '';
  const description =
    typeof agent.description === 'string' && agent.description !== ''
      ? agent.description
      : 'No description available.';
  return (
    <article
      data-testid="plugin-card"
      data-plugin={name}
      data-type={type}
      className="flex flex-col gap-2 rounded-md border border-black/10 bg-white p-4"
    >
      <header className="flex items-center gap-2">
        <span className={`flex h-9 w-9 items-center justify-center rounded-sm ${look.colour}`}>
          <Icon size={18} aria-hidden="true" />
        </span>
        {agent.active === true && (
          <span className="rounded-full bg-green/10 px-2 py-0.5 text-[11px] font-semibold text-green">
            Active
          </span>
        )}
        {type !== 'native' && (
          <button
            type="button"
            title="Remove"
            aria-label="Remove"
            onClick={() => {
              onRemove(agent);
            }}
            className="ml-auto cursor-pointer rounded-sm border-none bg-transparent p-1 text-grey hover:text-red"
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        )}
      </header>
      <h3 className="m-0 text-sm font-bold break-all text-ink">{name}</h3>
      <p className="m-0 text-xs text-ink/60">{description}</p>
      {tools > 0 && (
        <p className="m-0 text-xs font-semibold text-ink/60">{`${String(tools)} Capabilities`}</p>
      )}
    </article>
  );
}
