// Which statuses colour the library's cards: only runs started from the page count, and of a
// graph's runs that reported statuses the one started last wins.
import type { RunStatus } from '../model';

export type NodeStatuses = ReadonlyMap<string, RunStatus>;
/** Run id → (node id → status), as the run events report them. */
export type LiveStatuses = ReadonlyMap<string, NodeStatuses>;

/**
 * Runs whose statuses are kept, and runs remembered as started here: the oldest are dropped
 * first, so a page left open for days keeps a bounded memory.
 */
export const MAX_LIVE_RUNS = 100;
/** Nodes kept per run: more than any workflow holds, so events naming others are dropped. */
export const MAX_RUN_NODES = 1000;

/** Drops the oldest keys of `map` (in insertion order) until at most `max` remain. */
function bounded<K, V>(map: Map<K, V>, max: number): Map<K, V> {
  for (const key of map.keys()) {
    if (map.size <= max) break;
    map.delete(key);
  }
  return map;
}

/** `live` with `status` stored for `nodeId` of `runId`; the same map when nothing changed. */
export function withStatus(
  live: LiveStatuses,
  runId: string,
  nodeId: string,
  status: RunStatus,
): LiveStatuses {
  const run = live.get(runId);
  if (run?.get(nodeId) === status) return live;
  if (!run?.has(nodeId) && (run?.size ?? 0) >= MAX_RUN_NODES) return live;
  const next = new Map(live);
  next.set(runId, new Map(run).set(nodeId, status));
  return bounded(next, MAX_LIVE_RUNS);
}

/** `runs` (run id → graph id, oldest first) with `runId` added last, within the bound. */
export function withStartedRun(
  runs: ReadonlyMap<string, string>,
  runId: string,
  graphId: string,
): ReadonlyMap<string, string> {
  const next = new Map(runs);
  next.delete(runId);
  next.set(runId, graphId);
  return bounded(next, MAX_LIVE_RUNS);
}

const sameStatuses = (a: NodeStatuses, b: NodeStatuses): boolean =>
  a.size === b.size && [...a].every(([node, status]) => b.get(node) === status);

/**
 * Graph id → the statuses its card draws. A graph's map is `previous`'s own object when it did
 * not change, so cards that show the same colours need not be drawn again.
 */
export function cardStatuses(
  runs: ReadonlyMap<string, string>,
  live: LiveStatuses,
  previous: ReadonlyMap<string, NodeStatuses>,
): ReadonlyMap<string, NodeStatuses> {
  const latest = new Map<string, NodeStatuses>();
  for (const [runId, graphId] of runs) {
    const statuses = live.get(runId);
    if (statuses && statuses.size > 0) latest.set(graphId, statuses);
  }
  for (const [graphId, statuses] of latest) {
    const before = previous.get(graphId);
    if (before && sameStatuses(before, statuses)) latest.set(graphId, before);
  }
  return latest;
}
