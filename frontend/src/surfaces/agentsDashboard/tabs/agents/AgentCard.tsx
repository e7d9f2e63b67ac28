import { Bot, Clock, MessageSquare, Pencil, Trash2, Wrench } from 'lucide-react';
import { clampLines } from '../../../../ui/text-styles';
import { scheduleLabel } from './agent-schedule';
import type { SpecializedAgent } from './specialized-agent';

export interface AgentCardProps {
  agent: SpecializedAgent;
  onDelete: (agent: SpecializedAgent) => void;
  onChat: (agent: SpecializedAgent) => void;
  onEdit: (agent: SpecializedAgent) => void;
}

const THREE_LINES = clampLines(3);

/** One specialized agent in the grid: what it does, when it runs, and what can be done with it. */
export function AgentCard({ agent, onDelete, onChat, onEdit }: AgentCardProps) {
  return (
    <article
      data-testid="agent-card"
      data-agent-id={agent.id}
      className="flex flex-col gap-3 rounded-md border border-black/10 bg-white p-5 shadow-sm"
    >
      <header className="flex items-start gap-3">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-sm bg-blue/10 text-blue">
          <Bot size={20} aria-hidden="true" />
        </span>
        <div className="min-w-0 flex-1">
          <h3 className="m-0 truncate text-base font-bold text-ink">{agent.name}</h3>
          <p className="m-0 mt-0.5 flex items-center gap-1 text-xs text-grey">
            <Clock size={12} aria-hidden="true" />
            <span data-testid="agent-schedule">{scheduleLabel(agent.schedule)}</span>
          </p>
        </div>
        <button
          type="button"
          title="Delete agent"
          aria-label="Delete agent"
          onClick={() => {
            onDelete(agent);
          }}
          className="cursor-pointer rounded-sm border-none bg-transparent p-1.5 text-grey hover:bg-red/10 hover:text-red"
        >
          <Trash2 size={16} aria-hidden="true" />
        </button>
      </header>
      <p className="m-0 text-sm text-ink/70" style={THREE_LINES}>
        {agent.prompt}
      </p>
      <p className="m-0 flex items-center gap-1 text-xs font-semibold text-ink/60">
        <Wrench size={12} aria-hidden="true" />
        {`${String(agent.allowed_tools.length)} Tools`}
      </p>
      <footer className="mt-auto flex gap-2">
        <button
          type="button"
          onClick={() => {
            onEdit(agent);
          }}
          className="flex flex-1 cursor-pointer items-center justify-center gap-1.5 rounded-sm border border-black/15 bg-white py-2 text-sm font-semibold text-ink hover:bg-black/5"
        >
          <Pencil size={14} aria-hidden="true" />
          Edit
        </button>
        <button
          type="button"
          onClick={() => {
            onChat(agent);
          }}
          className="flex flex-1 cursor-pointer items-center justify-center gap-1.5 rounded-sm border-none bg-blue py-2 text-sm font-semibold text-white hover:bg-blue/90"
        >
          <MessageSquare size={14} aria-hidden="true" />
          Open Chat
        </button>
      </footer>
    </article>
  );
}
