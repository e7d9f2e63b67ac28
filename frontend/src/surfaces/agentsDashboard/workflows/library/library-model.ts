// The lists of the workflow library as the agent sends them, read defensively: a member that is
// not a list empties that list, entries without a text id are skipped, and numbers that are not
// numbers count as absent. Nothing here throws on a bad reply.
import { isPlainObject } from '../../../../lib/plain-object';
import { runStatusOf, type RunStatus } from '../model';

export interface PreviewNode {
  id: string;
  type: string;
  /** Null when the agent did not send two numbers: the picture puts it at the span's start. */
  x: number | null;
  y: number | null;
}

export interface PreviewEdge {
  source: string;
  target: string;
}

export interface GraphPicture {
  nodes: readonly PreviewNode[];
  edges: readonly PreviewEdge[];
}

export type Schedule =
  { kind: 'daily'; dailyTime: string } | { kind: 'interval'; intervalMinutes: number } | null;

/** One saved workflow of GET /api/workflow-graphs. */
export interface LibraryEntry {
  id: string;
  name: string;
  /** Nodes including the trigger; null when the agent sent no number. */
  nodeCount: number | null;
  schedule: Schedule;
  triggerTypes: readonly string[];
  agents: readonly string[];
  personas: readonly string[];
  preview: GraphPicture;
}

/** A run in progress of GET /api/workflows. */
export interface ActiveRun {
  id: string;
  name: string | null;
  status: string;
  /** Node id → status, as the agent last listed them. */
  steps: ReadonlyMap<string, RunStatus>;
}

/** A finished run of GET /api/workflows. */
export interface PastRun {
  workflowId: string | null;
  name: string | null;
  success: boolean | null;
  durationMs: number | null;
}

/** One of "Other recurring automations". */
export interface Recurring {
  id: string;
  intervalMinutes: number | null;
}

const finite = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;
const text = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;
const objects = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? (value as unknown[]).filter(isPlainObject) : [];
const texts = (value: unknown): string[] =>
  Array.isArray(value)
    ? (value as unknown[]).filter((v): v is string => typeof v === 'string')
    : [];

function scheduleOf(value: unknown): Schedule {
  if (!isPlainObject(value)) return null;
  if (value.kind === 'daily') {
    const time = text(value.daily_time);
    return time ? { kind: 'daily', dailyTime: time } : null;
  }
  if (value.kind === 'interval') {
    const minutes = finite(value.interval_minutes);
    return minutes === null ? null : { kind: 'interval', intervalMinutes: minutes };
  }
  return null;
}

function pictureOf(value: unknown): GraphPicture {
  const preview = isPlainObject(value) ? value : {};
  const nodes: PreviewNode[] = [];
  for (const node of objects(preview.nodes)) {
    const id = text(node.id);
    if (id === null) continue;
    const position = isPlainObject(node.position) ? node.position : {};
    const x = finite(position.x);
    const y = finite(position.y);
    const placed = x !== null && y !== null;
    nodes.push({
      id,
      type: typeof node.type === 'string' ? node.type : '',
      x: placed ? x : null,
      y: placed ? y : null,
    });
  }
  const edges: PreviewEdge[] = [];
  for (const edge of objects(preview.edges)) {
    const source = text(edge.source);
    const target = text(edge.target);
    if (source !== null && target !== null) edges.push({ source, target });
  }
  return { nodes, edges };
}

/** Keeps the first of each id: one id names one workflow (and one card). */
function firstOfEach<T extends { id: string }>(list: T[]): T[] {
  const seen = new Set<string>();
  return list.filter((item) => !seen.has(item.id) && seen.add(item.id));
}

/** The `graphs` of a GET /api/workflow-graphs reply. */
export function readLibrary(body: Record<string, unknown>): LibraryEntry[] {
  return firstOfEach(
    objects(body.graphs).flatMap((graph) => {
      const id = text(graph.id);
      if (id === null) return [];
      return [
        {
          id,
          name: typeof graph.name === 'string' ? graph.name : '',
          nodeCount: finite(graph.node_count),
          schedule: scheduleOf(graph.schedule),
          triggerTypes: texts(graph.trigger_types),
          agents: texts(graph.agents),
          personas: texts(graph.personas),
          preview: pictureOf(graph.preview),
        },
      ];
    }),
  );
}

/** A run's `steps` object: node id → a status this interface knows; others are left out. */
function stepsOf(value: unknown): Map<string, RunStatus> {
  const steps = new Map<string, RunStatus>();
  if (!isPlainObject(value)) return steps;
  for (const [node, status] of Object.entries(value)) {
    const known = runStatusOf(status);
    if (known) steps.set(node, known);
  }
  return steps;
}

/** The `active` and `history` of a GET /api/workflows reply. */
export function readRuns(body: Record<string, unknown>): {
  active: ActiveRun[];
  history: PastRun[];
} {
  return {
    active: firstOfEach(
      objects(body.active).flatMap((run) => {
        const id = text(run.id);
        if (id === null) return [];
        return [
          {
            id,
            name: text(run.name),
            status: typeof run.status === 'string' ? run.status : '',
            steps: stepsOf(run.steps),
          },
        ];
      }),
    ),
    history: objects(body.history).map((run) => ({
      workflowId: text(run.workflow_id),
      name: text(run.name),
      success: typeof run.success === 'boolean' ? run.success : null,
      durationMs: finite(run.duration_ms),
    })),
  };
}

/** The `schedules` of a GET /api/workflows/recurring reply. */
export function readRecurring(body: Record<string, unknown>): Recurring[] {
  return objects(body.schedules).flatMap((entry) => {
    const id = text(entry.schedule_id) ?? text(entry.id);
    return id === null ? [] : [{ id, intervalMinutes: finite(entry.interval_minutes) }];
  });
}

/** "Daily at 09:00", "Every 30m", or null for a workflow that runs on no schedule. */
export function scheduleLabel(schedule: Schedule): string | null {
  if (schedule === null) return null;
  return schedule.kind === 'daily'
    ? `Daily at ${schedule.dailyTime}`
    : `Every ${String(schedule.intervalMinutes)}m`;
}

/** The card's count: the nodes less the trigger, never below 0 ("0 steps" for a lone trigger). */
export const stepsText = (entry: LibraryEntry): string =>
  `${String(Math.max(0, (entry.nodeCount ?? 0) - 1))} steps`;

/**
 * The chips of a card: the schedule, else one per trigger type ("manual" as "Run manually");
 * then the first 3 agents and the first 2 personas.
 */
export function cardChips(entry: LibraryEntry): string[] {
  const label = scheduleLabel(entry.schedule);
  const when =
    label !== null
      ? [label]
      : entry.triggerTypes
          .filter((type) => type !== '')
          .map((type) => (type === 'manual' ? 'Run manually' : type));
  return [...when, ...entry.agents.slice(0, 3), ...entry.personas.slice(0, 2)];
}

/** A past run's duration in seconds with one decimal ("1.3s"); null when the agent sent none. */
export const durationText = (ms: number | null): string | null =>
  ms === null ? null : `${(ms / 1000).toFixed(1)}s`;

/** How many past runs "Recent runs" lists. */
export const HISTORY_SHOWN = 25;

const sameTexts = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((value, i) => value === b[i]);

function samePicture(a: GraphPicture, b: GraphPicture): boolean {
  if (a.nodes.length !== b.nodes.length || a.edges.length !== b.edges.length) return false;
  const nodesSame = a.nodes.every((node, i) => {
    const other = b.nodes[i];
    return (
      node.id === other?.id && node.type === other.type && node.x === other.x && node.y === other.y
    );
  });
  return (
    nodesSame &&
    a.edges.every((edge, i) => {
      const other = b.edges[i];
      return edge.source === other?.source && edge.target === other.target;
    })
  );
}

function sameEntry(a: LibraryEntry, b: LibraryEntry): boolean {
  return (
    a.id === b.id &&
    a.name === b.name &&
    a.nodeCount === b.nodeCount &&
    scheduleLabel(a.schedule) === scheduleLabel(b.schedule) &&
    sameTexts(a.triggerTypes, b.triggerTypes) &&
    sameTexts(a.agents, b.agents) &&
    sameTexts(a.personas, b.personas) &&
    samePicture(a.preview, b.preview)
  );
}

/**
 * `next` with each entry that equals the one of its id in `previous` replaced by that old
 * object, so a refresh redraws only the cards that changed; `previous` itself when nothing did.
 */
export function keepUnchanged(
  previous: readonly LibraryEntry[],
  next: readonly LibraryEntry[],
): readonly LibraryEntry[] {
  const before = new Map(previous.map((entry) => [entry.id, entry]));
  let changed = previous.length !== next.length;
  const kept = next.map((entry, i) => {
    const old = before.get(entry.id);
    const same = old !== undefined && sameEntry(old, entry);
    if (!same || previous[i] !== old) changed = true;
    return same ? old : entry;
  });
  return changed ? kept : previous;
}
