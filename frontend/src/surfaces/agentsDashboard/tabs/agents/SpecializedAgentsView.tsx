import { Bot, Plus } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { AgentCard } from './AgentCard';
import { AgentEditor } from './AgentEditor';
import { AgentTaskChat } from './task-chat/AgentTaskChat';
import { deleteAgent, loadAgents, loadToolProviders } from './agents-requests';
import type { SpecializedAgent } from './specialized-agent';
import type { ToolProvider } from './tool-providers';

type Editing = { agent: SpecializedAgent | null } | null;
type Chat = { agent: SpecializedAgent; threadId: string | undefined } | null;

/**
 * The Agents tab: the specialized agents as cards, their editor, and each
 * one's task chat (never shown together with the editor).
 */
export function SpecializedAgentsView() {
  const [agents, setAgents] = useState<SpecializedAgent[]>([]);
  const [loading, setLoading] = useState(true);
  const [providers, setProviders] = useState<ToolProvider[]>([]);
  const [editing, setEditing] = useState<Editing>(null);
  const [chat, setChat] = useState<Chat>(null);
  const live = useRef(true);

  const reload = useCallback(() => {
    loadAgents()
      .then((loaded) => {
        if (live.current) setAgents(loaded);
      })
      .catch((error: unknown) => {
        console.error('Error fetching specialized agents:', error);
      })
      .finally(() => {
        if (live.current) setLoading(false);
      });
  }, []);

  useEffect(() => {
    live.current = true;
    reload();
    loadToolProviders()
      .then((loaded) => {
        if (live.current) setProviders(loaded);
      })
      .catch((error: unknown) => {
        console.error('Error fetching tool providers:', error);
      });
    return () => {
      live.current = false;
    };
  }, [reload]);

  const remove = (agent: SpecializedAgent) => {
    if (!window.confirm('Delete this agent?')) return;
    deleteAgent(agent.id)
      .catch((error: unknown) => {
        console.error('Error deleting agent:', error);
      })
      .finally(reload);
  };
  const create = () => {
    setChat(null);
    setEditing({ agent: null });
  };

  return (
    <section data-testid="specialized-agents" className="flex flex-col gap-6 p-8 pr-16">
      <header className="flex items-start justify-between gap-4">
        <div>
          <h2 className="m-0 text-2xl font-bold text-ink">Specialized Agents</h2>
          <p className="m-0 mt-1 text-sm text-ink/60">
            Create autonomous workers with specific roles, restricted tool access, and custom
            schedules.
          </p>
        </div>
        <button
          type="button"
          onClick={create}
          className="flex shrink-0 cursor-pointer items-center gap-1.5 rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white hover:bg-blue/90"
        >
          <Plus size={16} aria-hidden="true" />
          New Agent
        </button>
      </header>
      {loading ? (
        <p className="m-0 text-sm text-grey">Loading agents...</p>
      ) : agents.length === 0 ? (
        <div className="flex flex-col items-center gap-3 rounded-md border-2 border-dashed border-black/15 p-12 text-center">
          <Bot size={36} className="text-grey" aria-hidden="true" />
          <p className="m-0 text-base font-semibold text-ink/70">No specialized agents yet</p>
          <button
            type="button"
            onClick={create}
            className="cursor-pointer rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white hover:bg-blue/90"
          >
            Create your first agent
          </button>
        </div>
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(320px,1fr))] gap-4">
          {agents.map((agent) => (
            <AgentCard
              key={agent.id}
              agent={agent}
              onDelete={remove}
              onEdit={(picked) => {
                setEditing({ agent: picked });
              }}
              onChat={(picked) => {
                setChat({ agent: picked, threadId: undefined });
              }}
            />
          ))}
        </div>
      )}
      {editing && (
        <AgentEditor
          availablePlugins={providers}
          agentToEdit={editing.agent}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={(agent, threadId) => {
            setEditing(null);
            reload();
            if (agent) setChat({ agent, threadId });
          }}
        />
      )}
      {chat && !editing && (
        <AgentTaskChat
          agent={chat.agent}
          initialThreadId={chat.threadId}
          onClose={() => {
            setChat(null);
          }}
        />
      )}
    </section>
  );
}
