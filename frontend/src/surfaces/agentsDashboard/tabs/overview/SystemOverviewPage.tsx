import { CircleCheck, CircleX } from 'lucide-react';
import { useState } from 'react';
import { SpinningRing } from '../../../../ui/SpinningRing';
import { usePoll } from '../../../../ui/usePoll';
import { agentRequest, replyObject } from '../../agents-api';
import { LIBRARY_REQUEST_LIMIT_MS } from '../../workflows/library-limits';
import {
  RECENT_RUNS,
  barPercent,
  overviewCounts,
  percentText,
  readMetrics,
  readRunLists,
  recentRunText,
  type HostMetrics,
  type RunLists,
} from './overview-model';

/** The overview asks again this often while it shows. */
export const OVERVIEW_POLL_MS = 5_000;

/** The reply's object, or null for a failed or refused request (the last data then stays). */
async function readReply(what: string, path: string): Promise<Record<string, unknown> | null> {
  try {
    const response = await agentRequest(what, path, {}, LIBRARY_REQUEST_LIMIT_MS);
    return response.ok ? await replyObject(response) : null;
  } catch {
    return null;
  }
}

/** The Overview tab: counters of runs, the host's CPU and memory use, and the latest runs. */
export function SystemOverviewPage() {
  const [runs, setRuns] = useState<RunLists>({ active: [], history: [] });
  const [metrics, setMetrics] = useState<HostMetrics>({ cpuPercent: null, memoryPercent: null });
  const [loaded, setLoaded] = useState(false);

  usePoll({
    what: 'the system overview',
    intervalMs: OVERVIEW_POLL_MS,
    // Each request has its own limit; the round ends with the later of the two.
    deadlineMs: LIBRARY_REQUEST_LIMIT_MS + 1_000,
    run: async () => {
      const [metricsReply, runsReply] = await Promise.all([
        readReply('the host metrics', '/api/system/metrics'),
        readReply('the workflow runs', '/api/workflows'),
      ]);
      if (metricsReply) setMetrics(readMetrics(metricsReply));
      if (runsReply) setRuns(readRunLists(runsReply));
      setLoaded(true);
    },
  });

  const counts = overviewCounts(runs);
  return (
    <section data-testid="system-overview" className="flex flex-col gap-6 p-8">
      <header>
        <h2 className="m-0 text-2xl font-bold text-ink">System Overview</h2>
        <p className="m-0 mt-1 text-sm text-grey">
          Monitor workflow execution and agent resource utilization.
        </p>
      </header>
      {!loaded ? (
        <div className="flex justify-center p-10">
          <SpinningRing size={32} />
        </div>
      ) : (
        <>
          <div className="grid grid-cols-4 gap-4">
            <Counter label="Active Workflows" value={counts.running} tone="text-blue" />
            <Counter label="Awaiting Interven." value={counts.awaiting} tone="text-orange" />
            <Counter label="Completed (Total)" value={counts.completed} tone="text-green" />
            <Counter label="Failed (Total)" value={counts.failed} tone="text-red" />
          </div>
          <section className="rounded-2xl bg-white/70 p-5">
            <h3 className="m-0 mb-4 text-base font-semibold text-ink">Host Integration Metrics</h3>
            <UsageBar label="CPU Usage" value={metrics.cpuPercent} />
            <UsageBar label="Memory Usage" value={metrics.memoryPercent} />
          </section>
          <section className="rounded-2xl bg-white/70 p-5">
            <h3 className="m-0 mb-3 text-base font-semibold text-ink">Recent Activity</h3>
            {runs.history.length === 0 ? (
              <p className="m-0 text-sm text-grey">No recent workflow activity.</p>
            ) : (
              <ul className="m-0 flex list-none flex-col gap-2 p-0">
                {runs.history.slice(0, RECENT_RUNS).map((run, index) => (
                  <li
                    key={index}
                    data-testid="recent-run"
                    className="flex items-center gap-3 text-sm text-ink"
                  >
                    {run.success === true ? (
                      <CircleCheck
                        size={16}
                        className="shrink-0 text-green"
                        aria-label="Succeeded"
                      />
                    ) : (
                      <CircleX size={16} className="shrink-0 text-red" aria-label="Failed" />
                    )}
                    <span className="min-w-0 flex-1 truncate font-medium">
                      {run.workflowId ?? 'Unknown'}
                    </span>
                    <span className="shrink-0 text-grey">{recentRunText(run)}</span>
                  </li>
                ))}
              </ul>
            )}
          </section>
        </>
      )}
    </section>
  );
}

function Counter({ label, value, tone }: { label: string; value: number; tone: string }) {
  return (
    <div data-testid="overview-counter" className="rounded-2xl bg-white/70 p-4">
      <div className="truncate text-xs font-medium text-grey">{label}</div>
      <div className={`mt-1 text-3xl font-bold ${tone}`}>{value}</div>
    </div>
  );
}

function UsageBar({ label, value }: { label: string; value: number | null }) {
  return (
    <div className="mb-3 last:mb-0" data-testid="usage-bar">
      <div className="mb-1 flex justify-between text-sm text-ink">
        <span>{label}</span>
        <span data-testid="usage-value">{percentText(value)}</span>
      </div>
      <div className="h-2 overflow-hidden rounded-full bg-black/10">
        <div
          data-testid="usage-fill"
          className="h-full rounded-full bg-blue"
          style={{ width: `${String(barPercent(value))}%` }}
        />
      </div>
    </div>
  );
}
