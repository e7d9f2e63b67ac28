import { isPlainObject } from '../../../lib/plain-object';
import type { WorkflowEdge, WorkflowGraph, WorkflowNode } from './model';

/** A graph the agent sent that is not a plain object: the load fails with this. */
export class BadGraphError extends Error {
  constructor() {
    super('the agent sent a workflow that is not an object');
    this.name = 'BadGraphError';
  }
}

const isNumber = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value);

function nodeOf(value: unknown): WorkflowNode | null {
  if (!isPlainObject(value) || typeof value.id !== 'string' || value.id === '') return null;
  const position = isPlainObject(value.position) ? value.position : {};
  const placed = isNumber(position.x) && isNumber(position.y);
  return {
    id: value.id,
    // An unknown type is kept (and drawn as an unknown node) so a save does not lose it.
    type: typeof value.type === 'string' ? value.type : '',
    position: placed ? { x: position.x as number, y: position.y as number } : { x: 0, y: 0 },
    data: isPlainObject(value.data) ? structuredClone(value.data) : {},
  };
}

function edgeOf(value: unknown, ids: ReadonlySet<string>, index: number): WorkflowEdge | null {
  if (!isPlainObject(value)) return null;
  const { source, target } = value;
  if (typeof source !== 'string' || typeof target !== 'string') return null;
  if (!ids.has(source) || !ids.has(target)) return null;
  const edge: WorkflowEdge = {
    id: typeof value.id === 'string' && value.id !== '' ? value.id : `e_loaded_${index}`,
    source,
    target,
  };
  if (typeof value.sourceHandle === 'string') edge.sourceHandle = value.sourceHandle;
  if (typeof value.targetHandle === 'string') edge.targetHandle = value.targetHandle;
  return edge;
}

/**
 * The agent's graph as the editors use it: nodes without a text `id` (or repeating one) are
 * skipped, a position that is not two numbers is 0, 0, data that is not an object is empty, and
 * edges naming a missing node are dropped. Throws `BadGraphError` when `reply` is no object.
 */
export function readGraph(reply: unknown): WorkflowGraph {
  if (!isPlainObject(reply)) throw new BadGraphError();
  const nodes: WorkflowNode[] = [];
  const ids = new Set<string>();
  for (const value of Array.isArray(reply.nodes) ? (reply.nodes as unknown[]) : []) {
    const node = nodeOf(value);
    // Two nodes of one id would share their edges: the first one holds it.
    if (!node || ids.has(node.id)) continue;
    ids.add(node.id);
    nodes.push(node);
  }
  const edges: WorkflowEdge[] = [];
  const edgeIds = new Set<string>();
  (Array.isArray(reply.edges) ? (reply.edges as unknown[]) : []).forEach((value, index) => {
    const edge = edgeOf(value, ids, index);
    if (!edge || edgeIds.has(edge.id)) return;
    edgeIds.add(edge.id);
    edges.push(edge);
  });
  return {
    version: isNumber(reply.version) ? reply.version : 2,
    id: typeof reply.id === 'string' ? reply.id : '',
    name: typeof reply.name === 'string' ? reply.name : '',
    nodes,
    edges,
  };
}

/** The first text of a failure reply's `detail.errors`, or null when it holds no list of texts. */
export function firstDetailError(reply: unknown): string | null {
  if (!isPlainObject(reply) || !isPlainObject(reply.detail)) return null;
  const errors = reply.detail.errors;
  if (!Array.isArray(errors) || errors.length === 0) return null;
  const texts = errors.filter((entry): entry is string => typeof entry === 'string');
  if (texts.length !== errors.length) return null;
  const [first] = texts;
  return first === undefined || first === '' ? null : first;
}
