// The steps editor's rules, kept apart from its cards so they can be checked under node: step
// kinds, validation, moving steps, the trigger's choices, a tool step's details, the tool
// search, and reading the agent's lists and the Copilot's reply.
import { isPlainObject } from '../../../../lib/plain-object';
import { readGraph } from '../graph-reply';
import type { ChainStep, StepChain, WorkflowGraph } from '../model';

export interface StepKind {
  title: string;
  colour: string;
}

const KINDS: Readonly<Record<string, StepKind>> = {
  agent: { title: 'Agent does something', colour: '#0A84FF' },
  action: { title: 'Run a tool', colour: '#34C759' },
  human: { title: 'Ask me first', colour: '#FF9F0A' },
  if: { title: 'Only continue if…', colour: '#AF52DE' },
  set: { title: 'Set values', colour: '#8E8E93' },
};
const OTHER_KIND: StepKind = { title: 'Step', colour: '#8E8E93' };

/** How a step card names and colours a step type (`noop` and unknown types: "Step"). */
export function stepKind(type: string): StepKind {
  return Object.hasOwn(KINDS, type) ? (KINDS[type] ?? OTHER_KIND) : OTHER_KIND;
}

const filled = (value: unknown) => typeof value === 'string' && value.trim() !== '';

/** The first step's fault that blocks Save and Test run, or null when every step is filled in. */
export function validationError(chain: StepChain): string | null {
  for (const step of chain.steps) {
    if (step.type === 'agent' && !filled(step.data.agent_id)) {
      return 'One of your agent steps has no agent selected.';
    }
    if (step.type === 'action' && !filled(step.data.action)) {
      return 'One of your tool steps has no tool selected.';
    }
    if (step.type === 'if' && !filled(step.data.condition)) {
      return 'Your “Only continue if” step needs a condition.';
    }
  }
  return null;
}

/** What blocks a test run: no steps, or a validation fault. */
export function testRunError(chain: StepChain): string | null {
  return validationError(chain) ?? (chain.steps.length === 0 ? 'Add a step first.' : null);
}

/** The steps with step `index` swapped with its neighbour; the same list when it cannot move. */
export function moveStep(steps: ChainStep[], index: number, delta: -1 | 1): ChainStep[] {
  const other = index + delta;
  const a = steps[index];
  const b = steps[other];
  if (!a || !b) return steps;
  const next = [...steps];
  next[index] = b;
  next[other] = a;
  return next;
}

export type TriggerChoice = 'manual' | 'schedule' | 'event';

export const TRIGGER_CHOICES: readonly { type: TriggerChoice; text: string }[] = [
  { type: 'manual', text: 'I run it' },
  { type: 'schedule', text: 'On a schedule' },
  { type: 'event', text: 'When an event happens' },
];

const DEFAULT_DAILY_TIME = '09:00';
const DEFAULT_INTERVAL_MINUTES = 60;

/** The trigger data after choosing `type`: its `trigger_type` and the choice's text as `label`. */
export function chooseTrigger(
  data: Readonly<Record<string, unknown>>,
  type: TriggerChoice,
): Record<string, unknown> {
  const text = TRIGGER_CHOICES.find((choice) => choice.type === type)?.text ?? type;
  return { ...data, trigger_type: type, label: text };
}

/** A schedule is daily whenever `daily_time` is set. */
export function scheduleMode(data: Readonly<Record<string, unknown>>): 'daily' | 'interval' {
  return data.daily_time !== undefined && data.daily_time !== null && data.daily_time !== ''
    ? 'daily'
    : 'interval';
}

const without = (data: Readonly<Record<string, unknown>>, key: string) =>
  Object.fromEntries(Object.entries(data).filter(([name]) => name !== key));

/**
 * The trigger data in `mode`: daily keeps its time (or "09:00") and drops the interval;
 * interval keeps its minutes (or 60) and drops the time.
 */
export function setScheduleMode(
  data: Readonly<Record<string, unknown>>,
  mode: 'daily' | 'interval',
): Record<string, unknown> {
  if (mode === 'daily') {
    const time =
      typeof data.daily_time === 'string' && data.daily_time ? data.daily_time : DEFAULT_DAILY_TIME;
    return { ...without(data, 'interval_minutes'), daily_time: time };
  }
  const minutes =
    typeof data.interval_minutes === 'number' && Number.isFinite(data.interval_minutes)
      ? data.interval_minutes
      : DEFAULT_INTERVAL_MINUTES;
  return { ...without(data, 'daily_time'), interval_minutes: minutes };
}

/** The minutes a typed text stores: a number of at least 1, else 60. */
export function intervalFromText(text: string): number {
  const value = Number(text);
  if (text.trim() === '' || !Number.isFinite(value)) return DEFAULT_INTERVAL_MINUTES;
  return Math.max(1, value);
}

export interface SpecialisedAgent {
  id: string;
  name: string;
}

/** The data of a step added from the menu. */
export function newStepData(
  type: string,
  agents: readonly SpecialisedAgent[],
): Record<string, unknown> {
  switch (type) {
    case 'agent': {
      const first = agents[0];
      return {
        label: 'Agent step',
        agent_id: first?.id ?? '',
        agent_name: first?.name ?? '',
        instruction: '',
      };
    }
    case 'action':
      return { label: 'Run a tool', agent: '', action: '', args: {} };
    case 'human':
      return { label: 'Ask me first', prompt: 'Continue?' };
    case 'if':
      return { label: 'Only continue if…', condition: '' };
    default:
      return { label: 'Step' };
  }
}

/** A tool step's arguments as (name, text) rows, in their order. */
export function argRows(data: Readonly<Record<string, unknown>>): [string, string][] {
  if (!isPlainObject(data.args)) return [];
  return Object.entries(data.args).map(([name, value]) => [
    name,
    typeof value === 'string' ? value : JSON.stringify(value),
  ]);
}

/** The `args` object of rows; a later row of a name already used is dropped. */
export function argsFromRows(rows: readonly (readonly [string, string])[]): Record<string, string> {
  const args: Record<string, string> = {};
  for (const [name, value] of rows) {
    if (!Object.hasOwn(args, name)) args[name] = value;
  }
  return args;
}

/** The rows with an empty one added, or null while one with an empty name exists. */
export function addDetail(rows: readonly [string, string][]): [string, string][] | null {
  if (rows.some(([name]) => name === '')) return null;
  return [...rows, ['', '']];
}

export interface Tool {
  /** The owning agent's name. */
  plugin: string;
  tool: string;
}

/** The picker shows at most this many: a long list is searched, not scrolled. */
export const MAX_TOOL_MATCHES = 30;

/** The tools whose "tool agent" text holds `query` in any case, at most 30. */
export function toolMatches(tools: readonly Tool[], query: string): Tool[] {
  const needle = query.trim().toLowerCase();
  const found: Tool[] = [];
  for (const tool of tools) {
    if (found.length >= MAX_TOOL_MATCHES) break;
    if (`${tool.tool} ${tool.plugin}`.toLowerCase().includes(needle)) found.push(tool);
  }
  return found;
}

/** The specialised agents of a reply; entries without a text `id` are skipped. */
export function readSpecialisedAgents(body: unknown): SpecialisedAgent[] {
  const list = isPlainObject(body) ? body.agents : Array.isArray(body) ? body : null;
  if (!Array.isArray(list)) return [];
  return (list as unknown[]).flatMap((entry) =>
    isPlainObject(entry) && typeof entry.id === 'string' && entry.id
      ? [
          {
            id: entry.id,
            name: typeof entry.name === 'string' && entry.name ? entry.name : entry.id,
          },
        ]
      : [],
  );
}

/** The tools of GET /api/agents, agent by agent in the reply's order; bad entries skipped. */
export function readTools(body: unknown): Tool[] {
  const list = isPlainObject(body) ? body.agents : Array.isArray(body) ? body : null;
  if (!Array.isArray(list)) return [];
  const tools: Tool[] = [];
  for (const entry of list as unknown[]) {
    if (!isPlainObject(entry) || typeof entry.name !== 'string' || !Array.isArray(entry.tools)) {
      continue;
    }
    for (const tool of entry.tools as unknown[]) {
      if (typeof tool === 'string' && tool) tools.push({ plugin: entry.name, tool });
    }
  }
  return tools;
}

/** The graph of a Copilot reply, or null when it carries none (or one that is no object). */
export function editedGraph(body: unknown): WorkflowGraph | null {
  if (!isPlainObject(body) || !isPlainObject(body.graph)) return null;
  return readGraph(body.graph);
}

/** One earlier state the Copilot's "Undo" restores. */
export interface UndoEntry {
  name: string;
  chain: StepChain;
}

/** Changes remembered for Undo; older ones are forgotten. */
export const MAX_UNDO = 50;

export function pushUndo(stack: readonly UndoEntry[], entry: UndoEntry): UndoEntry[] {
  return [...stack, entry].slice(-MAX_UNDO);
}

const sameContent = (a: unknown, b: unknown) => a === b || JSON.stringify(a) === JSON.stringify(b);

/**
 * `next` with each step that has the id, type and data of a step of `current` replaced by that
 * step's own object (and the trigger's data likewise), so that a Copilot change or an Undo
 * redraws only the cards it changed: the cards are memoised on their step.
 */
export function keepUnchangedSteps(current: StepChain, next: StepChain): StepChain {
  const byId = new Map(current.steps.map((s) => [s.id, s]));
  const steps = next.steps.map((s) => {
    const old = byId.get(s.id);
    return old?.type === s.type && sameContent(old.data, s.data) ? old : s;
  });
  const triggerData = sameContent(current.triggerData, next.triggerData)
    ? current.triggerData
    : next.triggerData;
  return { ...next, triggerData, steps };
}
