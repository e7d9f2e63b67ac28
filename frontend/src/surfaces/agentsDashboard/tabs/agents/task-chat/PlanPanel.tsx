import { Check, X } from 'lucide-react';
import { planProgress, type PlanStage } from './task-thread';

export interface PlanPanelProps {
  plan: readonly PlanStage[];
}

function Marker({ stage, number }: { stage: PlanStage; number: number }) {
  const base =
    'flex h-5 w-5 shrink-0 items-center justify-center rounded-full text-[10px] font-bold';
  switch (stage.status) {
    case 'done':
      return (
        <span className={`${base} bg-green text-white`} aria-label="done">
          <Check size={12} aria-hidden="true" />
        </span>
      );
    case 'failed':
      return (
        <span className={`${base} bg-red text-white`} aria-label="failed">
          <X size={12} aria-hidden="true" />
        </span>
      );
    case 'in_progress':
      return (
        <span className={`${base} bg-blue`} aria-label="in progress">
          <span className="h-1.5 w-1.5 rounded-full bg-white" />
        </span>
      );
    default:
      return <span className={`${base} bg-black/10 text-ink/60`}>{number}</span>;
  }
}

/** The run's plan: its progress and each stage with its marker, title and note. */
export function PlanPanel({ plan }: PlanPanelProps) {
  return (
    <section
      data-testid="plan-panel"
      className="flex flex-col gap-2 rounded-md border border-black/10 bg-surface-grey p-3"
    >
      <header className="flex items-center justify-between">
        <h3 className="m-0 text-sm font-bold text-ink">Plan</h3>
        <span className="text-xs text-ink/60">{planProgress(plan)}</span>
      </header>
      <ol className="m-0 flex list-none flex-col gap-2 p-0">
        {plan.map((stage, index) => (
          <li key={index} className="flex items-start gap-2">
            <Marker stage={stage} number={index + 1} />
            <div className="flex min-w-0 flex-col">
              <span
                className={`text-sm ${stage.status === 'in_progress' ? 'font-bold' : ''} ${
                  stage.status === 'skipped' ? 'text-grey line-through' : 'text-ink'
                }`}
              >
                {stage.title}
              </span>
              {(stage.note || stage.goal) && (
                <span className="text-xs text-ink/60">{stage.note || stage.goal}</span>
              )}
            </div>
          </li>
        ))}
      </ol>
    </section>
  );
}
