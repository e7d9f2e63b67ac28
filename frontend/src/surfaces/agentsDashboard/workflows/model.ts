// The workflow document the interface exchanges with the agent, the catalogue of node types
// (ports, default data, editable fields), run statuses, the ids the interface makes, and the
// linear form the steps editor shows. The interface never runs a workflow: conditions and
// expressions stay text for the agent.

/** One node of a workflow document. `data._status` exists only while a run is shown. */
export interface WorkflowNode {
  id: string;
  type: string;
  position: { x: number; y: number };
  data: Record<string, unknown>;
}

export interface WorkflowEdge {
  id: string;
  source: string;
  target: string;
  /** The source's output port; "main" when missing. */
  sourceHandle?: string | undefined;
  /** Always "in"; "in" when missing. */
  targetHandle?: string | undefined;
}

/** The document sent to and received from the agent; `id` is empty until the first save. */
export interface WorkflowGraph {
  version: number;
  id: string;
  name: string;
  nodes: WorkflowNode[];
  edges: WorkflowEdge[];
}

export interface OutputPort {
  id: string;
  /** May be empty. */
  label: string;
  color: string;
}

export type FieldKind =
  | 'text'
  | 'textarea'
  | 'expression'
  | 'number'
  | 'checkbox'
  | 'select'
  | 'agent'
  | 'persona'
  | 'json'
  | 'stringlist'
  | 'keyvalue';

export interface NodeField {
  key: string;
  label: string;
  type: FieldKind;
  placeholder?: string;
  help?: string;
  options?: readonly { value: string; label: string }[];
  /** Shown only while the text form of `data[key]` is one of `equals`. */
  showWhen?: { key: string; equals: readonly string[] };
}

export interface NodeKind {
  type: string;
  label: string;
  category: string;
  /** A lucide-react icon name; an unknown one shows "Box". */
  icon: string;
  color: string;
  description: string;
  hasInput: boolean;
  outputs: readonly OutputPort[];
  defaultData: Readonly<Record<string, unknown>>;
  fields: readonly NodeField[];
}

export const GREEN = '#34C759';
export const RED = '#FF3B30';
export const GREY = '#8E8E93';
export const BLUE = '#0A84FF';
export const PURPLE = '#AF52DE';
export const ORANGE = '#FF9F0A';
/** How a node of a type the catalogue does not know is drawn. */
export const UNKNOWN_TYPE_COLOUR = '#999';
export const FALLBACK_ICON = 'Box';

const main = (color: string): OutputPort => ({ id: 'main', label: '', color });
const errorPort: OutputPort = { id: 'error', label: 'error', color: RED };
const nameField = (placeholder?: string): NodeField =>
  placeholder
    ? { key: 'label', label: 'Name', type: 'text', placeholder }
    : { key: 'label', label: 'Name', type: 'text' };
const scheduleOnly = { key: 'trigger_type', equals: ['schedule'] } as const;

/** The eleven node types, in the order the catalogue lists them. */
export const NodeCatalogue: readonly NodeKind[] = [
  {
    type: 'trigger',
    label: 'Trigger',
    category: 'Triggers',
    icon: 'Zap',
    color: ORANGE,
    description: 'Entry point. Starts the workflow.',
    hasInput: false,
    outputs: [main(ORANGE)],
    defaultData: { label: 'Trigger', trigger_type: 'manual' },
    fields: [
      nameField('When…'),
      {
        key: 'trigger_type',
        label: 'Trigger type',
        type: 'select',
        options: [
          { value: 'manual', label: 'Manual / Run button' },
          { value: 'schedule', label: 'Schedule (recurring)' },
          { value: 'webhook', label: 'Webhook' },
          { value: 'event', label: 'System event' },
        ],
      },
      {
        key: 'interval_minutes',
        label: 'Every (minutes)',
        type: 'number',
        showWhen: scheduleOnly,
      },
      {
        key: 'daily_time',
        label: 'Daily at (HH:MM)',
        type: 'text',
        placeholder: 'e.g. 09:00 — overrides minutes',
        showWhen: scheduleOnly,
      },
      {
        key: 'event_name',
        label: 'Event name',
        type: 'text',
        placeholder: 'e.g. email_received',
        showWhen: { key: 'trigger_type', equals: ['event'] },
      },
    ],
  },
  {
    type: 'action',
    label: 'Action',
    category: 'Agents',
    icon: 'Play',
    color: BLUE,
    description: 'Run an agent tool. The workhorse node.',
    hasInput: true,
    outputs: [main(GREEN), errorPort],
    defaultData: {
      label: 'Action',
      agent: '',
      action: '',
      args: {},
      persona: '',
      retry: 1,
      timeout: 30,
    },
    fields: [
      nameField(),
      { key: 'agent', label: 'Agent', type: 'agent', help: 'Plugin that owns the tool' },
      { key: 'action', label: 'Tool', type: 'text', placeholder: 'e.g. SEND_EMAIL' },
      { key: 'persona', label: 'Persona', type: 'persona', help: 'Optional expert identity' },
      {
        key: 'args',
        label: 'Arguments',
        type: 'json',
        help: 'Use $node_id to reference prior results',
      },
      { key: 'retry', label: 'Retries', type: 'number' },
      { key: 'timeout', label: 'Timeout (s)', type: 'number' },
    ],
  },
  {
    type: 'agent',
    label: 'Agent step',
    category: 'Agents',
    icon: 'Bot',
    color: BLUE,
    description: 'Hand a plain-language task to one of your Specialized Agents.',
    hasInput: true,
    outputs: [main(GREEN), errorPort],
    defaultData: { label: 'Agent step', agent_id: '', agent_name: '', instruction: '' },
    fields: [
      nameField(),
      {
        key: 'agent_id',
        label: 'Agent ID',
        type: 'text',
        help: "A Specialized Agent's id (use the Steps view for a friendly picker)",
      },
      { key: 'agent_name', label: 'Agent name', type: 'text', help: 'Display name (badge/labels)' },
      {
        key: 'instruction',
        label: 'Instruction',
        type: 'text',
        placeholder: 'Plain-language task for the agent',
      },
    ],
  },
  {
    type: 'if',
    label: 'If',
    category: 'Logic',
    icon: 'GitBranch',
    color: PURPLE,
    description: 'Branch on a true/false condition.',
    hasInput: true,
    outputs: [
      { id: 'true', label: 'true', color: GREEN },
      { id: 'false', label: 'false', color: GREY },
    ],
    defaultData: { label: 'If', condition: '' },
    fields: [
      nameField(),
      {
        key: 'condition',
        label: 'Condition',
        type: 'expression',
        placeholder: '$node.count > 0 && $node.ok',
        help: 'Use $node_id.field, ==, &&, ||, !, len()',
      },
    ],
  },
  {
    type: 'switch',
    label: 'Switch',
    category: 'Logic',
    icon: 'Split',
    color: PURPLE,
    description: 'Route to a named case based on a value.',
    hasInput: true,
    outputs: [{ id: 'default', label: 'default', color: GREY }],
    defaultData: { label: 'Switch', expression: '', cases: [] },
    fields: [
      nameField(),
      {
        key: 'expression',
        label: 'Expression',
        type: 'expression',
        placeholder: '$node.kind',
        help: 'Evaluated value is matched against the cases below',
      },
      { key: 'cases', label: 'Cases', type: 'stringlist', help: 'One output per case + a default' },
    ],
  },
  {
    type: 'loop',
    label: 'Loop',
    category: 'Flow',
    icon: 'Repeat',
    color: BLUE,
    description: 'Iterate a body for each item / while a condition holds.',
    hasInput: true,
    outputs: [
      { id: 'loop', label: 'each', color: BLUE },
      { id: 'done', label: 'done', color: PURPLE },
    ],
    defaultData: { label: 'Loop', mode: 'foreach', items: '', condition: '' },
    fields: [
      nameField(),
      {
        key: 'mode',
        label: 'Mode',
        type: 'select',
        options: [
          { value: 'foreach', label: 'For each item' },
          { value: 'while', label: 'While condition' },
        ],
      },
      {
        key: 'items',
        label: 'Items',
        type: 'expression',
        placeholder: '$node.list',
        help: 'Array to iterate',
        showWhen: { key: 'mode', equals: ['foreach'] },
      },
      {
        key: 'condition',
        label: 'While',
        type: 'expression',
        placeholder: '$counter.value < 10',
        showWhen: { key: 'mode', equals: ['while'] },
      },
    ],
  },
  {
    type: 'merge',
    label: 'Merge',
    category: 'Flow',
    icon: 'GitMerge',
    color: BLUE,
    description: 'Join multiple branches back together.',
    hasInput: true,
    outputs: [main(GREEN)],
    defaultData: { label: 'Merge', mode: 'wait_all' },
    fields: [
      nameField(),
      {
        key: 'mode',
        label: 'Mode',
        type: 'select',
        options: [
          { value: 'wait_all', label: 'Wait for all branches' },
          { value: 'wait_any', label: 'Fire on first branch' },
          { value: 'pass_through', label: 'Pass through each' },
        ],
      },
    ],
  },
  {
    type: 'human',
    label: 'Human approval',
    category: 'Flow',
    icon: 'UserCheck',
    color: ORANGE,
    description: 'Pause for a person to approve or reject.',
    hasInput: true,
    outputs: [
      { id: 'approved', label: 'approved', color: GREEN },
      { id: 'rejected', label: 'rejected', color: RED },
    ],
    defaultData: { label: 'Approval', prompt: 'Approve this step?', fields: [] },
    fields: [
      nameField(),
      {
        key: 'prompt',
        label: 'Prompt',
        type: 'textarea',
        placeholder: 'What should the human decide?',
      },
    ],
  },
  {
    type: 'sub_workflow',
    label: 'Sub-workflow',
    category: 'Flow',
    icon: 'Boxes',
    color: PURPLE,
    description: 'Run another saved workflow as a step.',
    hasInput: true,
    outputs: [main(GREEN), errorPort],
    defaultData: { label: 'Sub-workflow', workflow_id: '', input: {} },
    fields: [
      nameField(),
      { key: 'workflow_id', label: 'Workflow', type: 'text', placeholder: 'wfg_…' },
      { key: 'input', label: 'Input context', type: 'json' },
    ],
  },
  {
    type: 'set',
    label: 'Set data',
    category: 'Data',
    icon: 'Variable',
    color: GREY,
    description: 'Assign values / variables for later steps.',
    hasInput: true,
    outputs: [main(GREEN)],
    defaultData: { label: 'Set', assignments: [] },
    fields: [
      nameField(),
      {
        key: 'assignments',
        label: 'Assignments',
        type: 'keyvalue',
        help: 'key → value or $expression',
      },
    ],
  },
  {
    type: 'noop',
    label: 'No-op',
    category: 'Flow',
    icon: 'Circle',
    color: GREY,
    description: 'Pass-through marker node.',
    hasInput: true,
    outputs: [main(GREEN)],
    defaultData: { label: 'No-op' },
    fields: [nameField()],
  },
];

const byType = new Map(NodeCatalogue.map((kind) => [kind.type, kind]));

/** The catalogue entry of `type`, or undefined for a type the interface does not know. */
export function nodeKind(type: string): NodeKind | undefined {
  return byType.get(type);
}

/** The types the canvas palette offers, in order (`noop` loads and draws but is not offered). */
export const PALETTE_TYPES: readonly string[] = [
  'trigger',
  'agent',
  'action',
  'if',
  'switch',
  'loop',
  'merge',
  'human',
  'sub_workflow',
  'set',
];

export type RunStatus =
  'pending' | 'running' | 'completed' | 'failed' | 'skipped' | 'waiting_for_user';

export const RUN_STATUS_COLOURS: Readonly<Record<RunStatus, string>> = {
  pending: '#3A3A3C',
  running: BLUE,
  completed: GREEN,
  failed: RED,
  skipped: GREY,
  waiting_for_user: ORANGE,
};

/** The run status `value` names, or undefined for anything else. */
export function runStatusOf(value: unknown): RunStatus | undefined {
  return typeof value === 'string' && Object.hasOwn(RUN_STATUS_COLOURS, value)
    ? (value as RunStatus)
    : undefined;
}

/** The text form `showWhen` compares: absent values read as "". */
function textForm(value: unknown): string {
  if (value === undefined || value === null) return '';
  return typeof value === 'string' ? value : JSON.stringify(value);
}

/** Whether the inspector shows `field` for a node holding `data`. */
export function fieldShown(field: NodeField, data: Readonly<Record<string, unknown>>): boolean {
  if (!field.showWhen) return true;
  return field.showWhen.equals.includes(textForm(data[field.showWhen.key]));
}

/**
 * The output ports of a node: for `switch` one port "case:<text>" per case (in order, a case
 * named twice once) then "default"; for other types the catalogue's; none for an unknown type.
 */
export function outputsOf(type: string, data: Readonly<Record<string, unknown>>): OutputPort[] {
  const kind = byType.get(type);
  if (!kind) return [];
  if (type !== 'switch') return [...kind.outputs];
  const ports: OutputPort[] = [];
  const seen = new Set<string>();
  const cases = Array.isArray(data.cases) ? (data.cases as unknown[]) : [];
  for (const entry of cases) {
    if (typeof entry !== 'string' && typeof entry !== 'number') continue;
    const text = String(entry);
    const id = `case:${text}`;
    if (seen.has(id)) continue;
    seen.add(id);
    ports.push({ id, label: text, color: BLUE });
  }
  return [...ports, ...kind.outputs];
}

let nodeCounter = 0;

/**
 * A node id: the type, "_", a counter of this run of the interface in base 36, then the last
 * three base-36 digits of the time. The counter alone keeps ids of one run apart; a graph saved
 * in an earlier run may hold any id, so an id `taken` by the open graph is never handed out.
 */
export function newNodeId(type: string, taken?: (id: string) => boolean): string {
  for (;;) {
    nodeCounter += 1;
    const id = `${type}_${nodeCounter.toString(36)}${Date.now().toString(36).slice(-3)}`;
    if (!taken?.(id)) return id;
  }
}

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

/** A step id: "s" and six random base-36 characters, never one `taken` already. */
export function newStepId(taken?: (id: string) => boolean): string {
  for (;;) {
    let id = 's';
    for (let i = 0; i < 6; i += 1) id += BASE36.charAt(Math.floor(Math.random() * 36));
    if (!taken?.(id)) return id;
  }
}

/** The colour of an edge by the port it leaves from (the switch cases are blue). */
export function edgeColour(port?: string | null): string {
  switch (port ?? undefined) {
    case undefined:
    case 'false':
    case 'default':
      return GREY;
    case 'error':
    case 'rejected':
      return RED;
    case 'true':
    case 'approved':
    case 'main':
      return GREEN;
    case 'loop':
      return BLUE;
    case 'done':
      return PURPLE;
    default:
      return BLUE;
  }
}

/** One step of the linear form. */
export interface ChainStep {
  id: string;
  type: string;
  data: Record<string, unknown>;
}

/** The linear form: a trigger and an ordered list of steps. */
export interface StepChain {
  triggerData: Record<string, unknown>;
  /** "trigger" for a made-up trigger. */
  triggerId: string;
  steps: ChainStep[];
}

export const DEFAULT_TRIGGER_ID = 'trigger';

/** A fresh copy of the default chain: a manual trigger and no steps. */
export function defaultChain(): StepChain {
  return {
    triggerData: { label: 'When I run it', trigger_type: 'manual' },
    triggerId: DEFAULT_TRIGGER_ID,
    steps: [],
  };
}

/** The port along which a linear chain continues from a node of each type. */
const CONTINUE_PORTS: Readonly<Record<string, string>> = {
  trigger: 'main',
  agent: 'main',
  action: 'main',
  set: 'main',
  noop: 'main',
  human: 'approved',
  if: 'true',
};

/** The port a linear chain continues from after `type`, or undefined when it cannot continue. */
export function continuePort(type: string): string | undefined {
  return Object.hasOwn(CONTINUE_PORTS, type) ? CONTINUE_PORTS[type] : undefined;
}

const copyData = (data: unknown): Record<string, unknown> =>
  data !== null && typeof data === 'object' && !Array.isArray(data)
    ? (structuredClone(data) as Record<string, unknown>)
    : {};

/**
 * The linear form of `graph`, or null when it is not linear: more than one trigger, a node that
 * cannot continue or continues twice or from another port, a cycle, a missing target, or a node
 * the walk from the start does not reach.
 */
export function toStepChain(
  graph: Partial<Pick<WorkflowGraph, 'nodes' | 'edges'>>,
): StepChain | null {
  const nodes = Array.isArray(graph.nodes) ? graph.nodes : [];
  const edges = Array.isArray(graph.edges) ? graph.edges : [];
  const triggers = nodes.filter((node) => node.type === 'trigger');
  if (triggers.length > 1) return null;

  const outgoing = new Map<string, WorkflowEdge>();
  for (const edge of edges) {
    if (outgoing.has(edge.source)) return null;
    outgoing.set(edge.source, edge);
  }
  for (const node of nodes) {
    const port = continuePort(node.type);
    if (port === undefined) return null;
    const edge = outgoing.get(node.id);
    if (edge && (edge.sourceHandle ?? 'main') !== port) return null;
  }
  // An edge from a node that is not in the graph leaves from no continue port.
  const ids = new Set(nodes.map((node) => node.id));
  for (const source of outgoing.keys()) {
    if (!ids.has(source)) return null;
  }

  const byId = new Map(nodes.map((node) => [node.id, node]));
  const steps: ChainStep[] = [];
  const visited = new Set<string>();
  const trigger = triggers[0];
  let current: WorkflowNode | undefined = trigger;
  if (!current) {
    const entered = new Set(edges.map((edge) => edge.target));
    const entries = nodes.filter((node) => !entered.has(node.id));
    if (entries.length !== 1) return nodes.length === 0 ? defaultChain() : null;
    current = entries[0];
    if (!current) return null;
    steps.push({ id: current.id, type: current.type, data: copyData(current.data) });
  }
  visited.add(current.id);
  for (let edge = outgoing.get(current.id); edge; edge = outgoing.get(current.id)) {
    const next = byId.get(edge.target);
    if (!next || visited.has(next.id)) return null;
    visited.add(next.id);
    steps.push({ id: next.id, type: next.type, data: copyData(next.data) });
    current = next;
  }
  if (visited.size !== nodes.length) return null;
  return {
    triggerData: trigger ? copyData(trigger.data) : defaultChain().triggerData,
    triggerId: trigger ? trigger.id : DEFAULT_TRIGGER_ID,
    steps,
  };
}

/** The graph of a chain: the trigger above, each step 150 px below the one before, joined in order. */
export function fromStepChain(graphId: string, name: string, chain: StepChain): WorkflowGraph {
  const nodes: WorkflowNode[] = [
    {
      id: chain.triggerId,
      type: 'trigger',
      position: { x: 300, y: 80 },
      data: copyData(chain.triggerData),
    },
    ...chain.steps.map((step, i) => ({
      id: step.id,
      type: step.type,
      position: { x: 300, y: 230 + 150 * i },
      data: copyData(step.data),
    })),
  ];
  const edges: WorkflowEdge[] = [];
  for (let i = 0; i + 1 < nodes.length; i += 1) {
    const from = nodes[i];
    const to = nodes[i + 1];
    if (!from || !to) continue;
    edges.push({
      id: `e${i}`,
      source: from.id,
      target: to.id,
      sourceHandle: continuePort(from.type) ?? 'main',
      targetHandle: 'in',
    });
  }
  return { version: 2, id: graphId, name, nodes, edges };
}
