import { Check, Circle, CircleAlert, ListChecks, Loader2 } from 'lucide-react';
import type { Plan } from './chat-entries';

export interface PlanCardProps {
  plan: Plan;
}

function StatusIcon({ status }: { status: string }) {
  switch (status) {
    case 'running':
      return (
        <Loader2
          size={13}
          className="shrink-0 animate-spin text-[#9b8cff] [animation-duration:1s]"
        />
      );
    case 'done':
      return <Check size={13} className="shrink-0 text-[#7ee2a8]" />;
    case 'failed':
      return <CircleAlert size={13} className="shrink-0 text-[#ff9b95]" />;
    default:
      return <Circle size={13} className="shrink-0 text-[rgba(0,0,0,0.3)]" data-status="pending" />;
  }
}

/** The assistant's plan for a run, with each task's progress. */
export function PlanCard({ plan }: PlanCardProps) {
  const done = plan.tasks.filter((task) => task.status === 'done').length;
  return (
    <div
      className="rounded-[12px] border border-black/10 bg-white/60 px-3 py-2"
      data-testid="plan-card"
    >
      <div className="mb-1 flex items-center gap-2">
        <ListChecks size={14} className="text-[#9b8cff]" />
        <span className="min-w-0 flex-1 truncate font-semibold">
          {plan.title || 'Implementation plan'}
        </span>
        <span className="text-[11.5px] text-black/50" data-testid="plan-count">
          {done}/{plan.tasks.length}
        </span>
      </div>
      {plan.tasks.map((task, index) => (
        <div key={index} className="flex h-6 items-center gap-2 text-[12.5px]">
          <StatusIcon status={task.status} />
          <span
            className={`min-w-0 truncate ${task.status === 'done' ? 'text-[rgba(0,0,0,0.45)] line-through' : ''}`}
          >
            {task.title}
          </span>
        </div>
      ))}
    </div>
  );
}
