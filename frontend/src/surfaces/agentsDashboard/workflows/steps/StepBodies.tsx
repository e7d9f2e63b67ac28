import type { Gate } from './useStepsRun';
import type { SpecialisedAgent } from './steps-logic';

type Data = Readonly<Record<string, unknown>>;
type Change = (patch: Record<string, unknown>) => void;

const FIELD =
  'w-full rounded-sm border border-black/15 bg-white px-2.5 py-1.5 text-sm text-ink outline-none focus:border-blue';
const NOTE = 'text-xs text-grey';
const text = (value: unknown) => (typeof value === 'string' ? value : '');

export interface AgentStepBodyProps {
  data: Data;
  agents: readonly SpecialisedAgent[];
  onChange: Change;
}

/** An agent step: which specialised agent, and the task in plain words. */
export function AgentStepBody({ data, agents, onChange }: AgentStepBodyProps) {
  const agentName = text(data.agent_name) || 'the agent';
  return (
    <div className="flex flex-col gap-2">
      {agents.length === 0 ? (
        <p className={NOTE}>
          You have no Specialized Agents yet — create one in the Agents tab first.
        </p>
      ) : (
        <select
          aria-label="Agent"
          value={text(data.agent_id)}
          onChange={(event) => {
            const agent = agents.find((a) => a.id === event.target.value);
            if (!agent) return;
            onChange({ agent_id: agent.id, agent_name: agent.name, label: `Ask ${agent.name}` });
          }}
          className={FIELD}
        >
          <option value="" disabled>
            Choose an agent…
          </option>
          {agents.map((agent) => (
            <option key={agent.id} value={agent.id}>
              {agent.name}
            </option>
          ))}
        </select>
      )}
      <textarea
        aria-label="Instruction"
        rows={2}
        placeholder={`What should ${agentName} do? e.g. "Find today's top AI news and summarize the 5 biggest stories."`}
        value={text(data.instruction)}
        onChange={(event) => {
          onChange({ instruction: event.target.value });
        }}
        className={FIELD}
      />
      <p className={NOTE}>The agent sees the previous step&apos;s result automatically.</p>
    </div>
  );
}

export interface ApprovalStepBodyProps {
  data: Data;
  gate: Gate | null;
  onChange: Change;
  onAnswer: (approved: boolean) => void;
}

/** An approval: what I am asked, and while the run waits here, Approve and Reject. */
export function ApprovalStepBody({ data, gate, onChange, onAnswer }: ApprovalStepBodyProps) {
  return (
    <div className="flex flex-col gap-2">
      <input
        aria-label="Prompt"
        placeholder={'What should I be asked? e.g. "Send the briefing?"'}
        value={text(data.prompt)}
        onChange={(event) => {
          onChange({ prompt: event.target.value });
        }}
        className={FIELD}
      />
      <p className={NOTE}>The workflow pauses here until you approve.</p>
      {gate && (
        <div
          data-testid="steps-gate"
          className="flex items-center gap-2 rounded-sm border border-orange/40 bg-orange/10 p-2.5"
        >
          <span className="flex-1 text-sm font-semibold text-ink">{gate.prompt}</span>
          <button
            type="button"
            onClick={() => {
              onAnswer(true);
            }}
            className="rounded-sm bg-green px-3 py-1 text-xs font-semibold text-white"
          >
            Approve
          </button>
          <button
            type="button"
            onClick={() => {
              onAnswer(false);
            }}
            className="rounded-sm bg-red px-3 py-1 text-xs font-semibold text-white"
          >
            Reject
          </button>
        </div>
      )}
    </div>
  );
}

export interface ConditionStepBodyProps {
  data: Data;
  onChange: Change;
}

/** A condition the run must meet to go on. */
export function ConditionStepBody({ data, onChange }: ConditionStepBodyProps) {
  return (
    <div className="flex flex-col gap-2">
      <input
        aria-label="Condition"
        placeholder="e.g. len($s1) > 0"
        value={text(data.condition)}
        onChange={(event) => {
          onChange({ condition: event.target.value });
        }}
        className={`${FIELD} font-mono`}
      />
      <p className={NOTE}>
        The workflow stops here unless this is true. Use $step-id to reference an earlier
        step&apos;s result.
      </p>
    </div>
  );
}
