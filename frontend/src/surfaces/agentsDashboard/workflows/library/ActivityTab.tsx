import { CircleCheck, CircleX, Loader2 } from 'lucide-react';
import type { RunStatus } from '../model';
import { HISTORY_SHOWN, durationText, type ActiveRun, type PastRun } from './library-model';
import type { LiveStatuses } from './run-colours';

export interface ActivityTabProps {
  active: readonly ActiveRun[];
  history: readonly PastRun[];
  live: LiveStatuses;
  onStop: (runId: string) => void;
}

/** The bar of a step by its status; running ones pulse. */
const BAR_LOOK: Readonly<Record<RunStatus, string>> = {
  completed: 'bg-green',
  running: 'bg-blue animate-pulse',
  failed: 'bg-red',
  skipped: 'bg-grey/50',
  pending: 'bg-grey/50',
  waiting_for_user: 'bg-orange',
};

/** The activity tab: runs in progress with a bar per step, then the latest finished runs. */
export function ActivityTab({ active, history, live, onStop }: ActivityTabProps) {
  return (
    <div className="flex flex-col gap-6">
      <section>
        <h3 className="m-0 mb-2 text-sm font-semibold text-ink">Running</h3>
        {active.length === 0 ? (
          <p className="m-0 text-sm text-grey">Nothing running right now.</p>
        ) : (
          <ul className="m-0 flex list-none flex-col gap-2 p-0">
            {active.map((run) => (
              <RunningRow key={run.id} run={run} live={live.get(run.id)} onStop={onStop} />
            ))}
          </ul>
        )}
      </section>
      <section>
        <h3 className="m-0 mb-2 text-sm font-semibold text-ink">Recent runs</h3>
        {history.length === 0 ? (
          <p className="m-0 text-sm text-grey">No run history yet.</p>
        ) : (
          <ul className="m-0 flex list-none flex-col gap-1 p-0">
            {history.slice(0, HISTORY_SHOWN).map((run, index) => (
              <li
                key={index}
                data-testid="past-run"
                className="flex items-center gap-2 rounded-lg bg-white/70 px-3 py-2 text-sm text-ink"
              >
                {run.success === true ? (
                  <CircleCheck size={15} className="shrink-0 text-green" aria-label="Succeeded" />
                ) : (
                  <CircleX size={15} className="shrink-0 text-red" aria-label="Failed" />
                )}
                <span className="min-w-0 flex-1 truncate">{run.name ?? run.workflowId ?? ''}</span>
                {run.durationMs !== null && (
                  <span className="shrink-0 text-xs text-grey">{durationText(run.durationMs)}</span>
                )}
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

interface RunningRowProps {
  run: ActiveRun;
  live: ReadonlyMap<string, RunStatus> | undefined;
  onStop: (runId: string) => void;
}

function RunningRow({ run, live, onStop }: RunningRowProps) {
  // The events' statuses are newer than the list's, once there are any.
  const steps = live && live.size > 0 ? live : run.steps;
  const done = [...steps.values()].filter((status) => status === 'completed').length;
  const known = steps.size > 0 ? String(steps.size) : '?';
  return (
    <li
      data-testid="running-run"
      data-run-id={run.id}
      className="flex items-center gap-3 rounded-lg bg-white/70 px-3 py-2 text-sm text-ink"
    >
      <Loader2 size={15} className="shrink-0 animate-spin text-blue" aria-hidden="true" />
      <span className="min-w-0 flex-1 truncate font-medium">{run.name ?? run.id}</span>
      <span className="shrink-0 text-xs text-grey">
        {done}/{known} steps
      </span>
      <span className="flex shrink-0 gap-0.5">
        {[...steps].map(([node, status]) => (
          <span
            key={node}
            data-testid="step-bar"
            data-status={status}
            title={status}
            className={`h-3 w-1.5 rounded-sm ${BAR_LOOK[status]}`}
          />
        ))}
      </span>
      <button
        type="button"
        onClick={() => {
          onStop(run.id);
        }}
        className="shrink-0 rounded-sm bg-red/10 px-3 py-1 text-xs font-semibold text-red"
      >
        Stop
      </button>
    </li>
  );
}
