import { Pill } from '../../../../ui/Pill';

export interface ApprovalChipsProps {
  allowed: readonly string[];
  approval: readonly string[];
  onToggle: (tool: string) => void;
}

/** Under the tools: a warning when there are none, else one lock chip per allowed tool. */
export function ApprovalChips({ allowed, approval, onToggle }: ApprovalChipsProps) {
  if (allowed.length === 0) {
    return (
      <p className="m-0 rounded-sm bg-orange/10 px-3 py-2 text-xs font-semibold text-orange">
        ⚠️ No tools selected — this agent will only be able to chat, not actually do anything.
      </p>
    );
  }
  return (
    <div
      data-testid="approval-chips"
      className="flex flex-col gap-2 rounded-sm border border-black/10 p-3"
    >
      <p className="m-0 text-sm font-semibold text-ink">Ask my approval before using:</p>
      <p className="m-0 text-xs text-ink/60">
        Locked tools pause the agent and wait for your OK (here or on Telegram) before running.
        Recommended for anything that posts publicly.
      </p>
      <div className="flex flex-wrap gap-1.5">
        {allowed.map((tool) => {
          const locked = approval.includes(tool);
          return (
            <Pill
              key={tool}
              tone="orange"
              selected={locked}
              onClick={() => {
                onToggle(tool);
              }}
            >
              {`${locked ? '🔒' : '🔓'} ${tool}`}
            </Pill>
          );
        })}
      </div>
    </div>
  );
}
