import { isPlainObject } from '../../../../lib/plain-object';

/** A run in progress as GET /api/workflows lists it: only its status counts here. */
export interface ActiveRun {
  status: string;
}

/** A finished run of GET /api/workflows' `history`. */
export interface RunRecord {
  workflowId: string | null;
  /** True or false when the agent said so; anything else counts in neither total. */
  success: boolean | null;
  completedSteps: number;
  durationMs: number | null;
}

export interface RunLists {
  active: readonly ActiveRun[];
  history: readonly RunRecord[];
}

export interface HostMetrics {
  cpuPercent: number | null;
  memoryPercent: number | null;
}

const finite = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;
const text = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;
const entries = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter(isPlainObject) : [];

/** The run lists of a GET /api/workflows reply; a member that is not a list reads as empty. */
export function readRunLists(body: Record<string, unknown>): RunLists {
  return {
    active: entries(body.active).map((run) => ({
      status: typeof run.status === 'string' ? run.status : '',
    })),
    history: entries(body.history).map((run) => ({
      workflowId: text(run.workflow_id),
      success: typeof run.success === 'boolean' ? run.success : null,
      completedSteps: finite(run.completed_steps) ?? 0,
      durationMs: finite(run.duration_ms),
    })),
  };
}

/** The host's use as GET /api/system/metrics reports it; a value that is no number is absent. */
export function readMetrics(body: Record<string, unknown>): HostMetrics {
  return { cpuPercent: finite(body.cpu_percent), memoryPercent: finite(body.memory_percent) };
}

export interface OverviewCounts {
  running: number;
  awaiting: number;
  completed: number;
  failed: number;
}

const AWAITING = new Set(['paused', 'waiting_for_user']);

/** The four counters of the overview. */
export function overviewCounts({ active, history }: RunLists): OverviewCounts {
  return {
    running: active.filter((run) => run.status === 'running').length,
    awaiting: active.filter((run) => AWAITING.has(run.status)).length,
    completed: history.filter((run) => run.success === true).length,
    failed: history.filter((run) => run.success === false).length,
  };
}

/** A percentage with one decimal ("12.5%"); a missing value counts as 0. */
export const percentText = (value: number | null): string => `${(value ?? 0).toFixed(1)}%`;

/** The width of a usage bar, in percent of its track: 0 to 100 whatever the host said. */
export const barPercent = (value: number | null): number => Math.min(100, Math.max(0, value ?? 0));

/** How many finished runs "Recent Activity" lists. */
export const RECENT_RUNS = 5;

/** A recent run's line: "3 steps • 1.25s". */
export const recentRunText = (run: RunRecord): string =>
  `${String(run.completedSteps)} steps • ${((run.durationMs ?? 0) / 1000).toFixed(2)}s`;
