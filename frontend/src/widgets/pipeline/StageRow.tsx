import { Check, X } from 'lucide-react';
import { SpinningRing } from '../../ui/SpinningRing';
import { resultSummary } from './stages';
import type { StageState } from './usePipelineRun';

export interface StageRowProps {
  title: string;
  index: number;
  state: StageState | undefined;
  active: boolean;
}

function rowLook(active: boolean, failed: boolean): string {
  if (active) return 'bg-[rgba(48,209,88,0.08)] border-[rgba(48,209,88,0.4)]';
  if (failed) return 'bg-[rgba(255,69,58,0.08)] border-[rgba(255,69,58,0.4)]';
  return 'bg-white border-black/10';
}

function circleLook(active: boolean, status: StageState['status']): string {
  if (status === 'done') return 'bg-[#30D158] text-white';
  if (status === 'error') return 'bg-[#FF453A] text-white';
  if (active) return 'bg-[rgba(48,209,88,0.3)] text-ink';
  return 'bg-black/10 text-ink';
}

/** One stage: its state's circle, its title and its result's summary or error. */
export function StageRow({ title, index, state, active }: StageRowProps) {
  const status = state?.status ?? 'pending';
  const summary = status === 'done' ? resultSummary(state?.data) : null;
  let mark;
  if (active) mark = <SpinningRing size={14} color="#30D158" />;
  else if (status === 'done') mark = <Check size={14} aria-hidden="true" />;
  else if (status === 'error') mark = <X size={14} aria-hidden="true" />;
  else mark = <span className="text-xs font-semibold">{index + 1}</span>;
  return (
    <div
      data-testid="stage-row"
      data-status={active ? 'running' : status}
      className={`flex items-center gap-3 rounded-md border p-3 ${rowLook(active, status === 'error')}`}
    >
      <span
        className={`flex size-7 shrink-0 items-center justify-center rounded-full ${circleLook(active, status)}`}
      >
        {mark}
      </span>
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm font-semibold text-ink">{title}</span>
        {summary !== null && (
          <span data-testid="stage-summary" className="truncate text-xs text-grey">
            {summary}
          </span>
        )}
        {status === 'error' && (
          <span data-testid="stage-error" className="text-xs break-words text-[#FF453A]">
            {state?.error === undefined || state.error === '' ? 'Error' : state.error}
          </span>
        )}
      </div>
    </div>
  );
}
