import { isPlainObject } from '../../lib/plain-object';
import { isCssColor } from '../../renderer/colors';

/**
 * Nodes laid out and drawn, at most: the layout is quadratic per round on the
 * page's only thread, and 2,000 nodes would freeze the desktop for seconds.
 */
export const MAX_GRAPH_NODES = 300;
/** Edges kept, at most: a few per node is all a readable graph holds. */
export const MAX_GRAPH_EDGES = 3 * MAX_GRAPH_NODES;

export const DEFAULT_NODE_COLOR = '#007AFF';

export type NodeId = string | number;

export interface GraphNode {
  id: NodeId;
  label: string;
  /** Both given and finite, else null (the layout places it). */
  given: { x: number; y: number } | null;
  color: string;
  large: boolean;
}

export interface GraphEdge {
  from: NodeId;
  to: NodeId;
}

const isId = (value: unknown): value is NodeId =>
  typeof value === 'string' || (typeof value === 'number' && Number.isFinite(value));

const finite = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;

/**
 * A node's colour as a CSS colour: a text starting with "#" as it is (when it
 * is a colour and nothing more); another text read as hexadecimal after "0x"
 * and a number each give their low 24 bits, opaque; anything else the default.
 */
export function nodeColor(value: unknown): string {
  if (typeof value === 'number') {
    if (!Number.isFinite(value)) return DEFAULT_NODE_COLOR;
    const low = Math.trunc(value) & 0xffffff;
    return `#${low.toString(16).padStart(6, '0')}`;
  }
  if (typeof value !== 'string') return DEFAULT_NODE_COLOR;
  const text = value.trim();
  if (text.startsWith('#')) return isCssColor(text) ? text : DEFAULT_NODE_COLOR;
  const digits = /^[0-9a-fA-F]+/.exec(text.replace(/^0[xX]/, ''))?.[0];
  // The last six digits are the low 24 bits, however long the text.
  return digits === undefined ? DEFAULT_NODE_COLOR : `#${digits.slice(-6).padStart(6, '0')}`;
}

function labelOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return 'Node';
}

/**
 * The graph's nodes: entries that are objects with a text or number `id`,
 * the first MAX_GRAPH_NODES of them; anything that is not a list is none.
 */
export function readNodes(value: unknown): GraphNode[] {
  if (!Array.isArray(value)) return [];
  const nodes: GraphNode[] = [];
  for (const entry of value) {
    if (nodes.length >= MAX_GRAPH_NODES) break;
    if (!isPlainObject(entry) || !isId(entry.id)) continue;
    const x = finite(entry.x);
    const y = finite(entry.y);
    nodes.push({
      id: entry.id,
      label: labelOf(entry.label),
      given: x !== null && y !== null ? { x, y } : null,
      color: nodeColor(entry.color),
      large: entry.size === 'large',
    });
  }
  return nodes;
}

/** The graph's edges between ids of `nodes`; others (and non-lists) are skipped. */
export function readEdges(value: unknown, nodes: readonly GraphNode[]): GraphEdge[] {
  if (!Array.isArray(value)) return [];
  const ids = new Set<NodeId>(nodes.map((node) => node.id));
  const edges: GraphEdge[] = [];
  for (const entry of value) {
    if (edges.length >= MAX_GRAPH_EDGES) break;
    if (!isPlainObject(entry) || !isId(entry.from) || !isId(entry.to)) continue;
    if (ids.has(entry.from) && ids.has(entry.to)) edges.push({ from: entry.from, to: entry.to });
  }
  return edges;
}
