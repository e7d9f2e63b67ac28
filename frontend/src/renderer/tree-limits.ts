import { MAX_CHILDREN, MAX_DEPTH, MAX_NODES } from './validate';

/** The limit a tree passed, named as the telemetry names it. */
export type TreeLimit = 'max_depth' | 'max_children' | 'max_nodes';

/** Why a tree over a limit is not drawn, as its failure view says it. */
export const TREE_LIMIT_REASONS: Record<TreeLimit, string> = {
  max_depth: `nested more than ${String(MAX_DEPTH)} levels deep`,
  max_children: `a list of more than ${String(MAX_CHILDREN)} entries`,
  max_nodes: `more than ${String(MAX_NODES)} parts`,
};

export interface TreeLimits {
  /** Node levels allowed below the root (the root is level 0). */
  depth: number;
  /** Nodes allowed in the whole tree. */
  nodes: number;
}

/** The limits of a tree that nothing has cut: a bare node, a registered component's node. */
export const BARE_TREE_LIMITS: TreeLimits = { depth: MAX_DEPTH - 1, nodes: MAX_NODES };

// A validated list entry may hold the "too deeply nested" note at level 50
// and single children past the node count; it is checked only for what the
// validator does not cut (nodes in fields other than `child` and `children`).
export const VALIDATED_TREE_LIMITS: TreeLimits = {
  depth: MAX_DEPTH,
  nodes: MAX_NODES + MAX_DEPTH,
};

// Objects looked at before a tree counts as too large, whatever they are:
// the walk stays bounded even for data that is no tree of nodes.
const MAX_VISITED_OBJECTS = 50 * MAX_NODES;

const isNode = (value: object): boolean =>
  !Array.isArray(value) && typeof (value as { type?: unknown }).type === 'string';

/**
 * The first limit that `root` passes, or undefined when it keeps within all
 * of them. Every field is searched for nodes (objects with a text `type`),
 * not only `child` and `children`, because registered components and some
 * built-in types draw nodes from other fields. Iterative, so a tree deeper
 * than the call stack is judged, not crashed on; the work is bounded.
 */
export function treeOverLimit(root: unknown, limits: TreeLimits): TreeLimit | undefined {
  if (typeof root !== 'object' || root === null) {
    return undefined;
  }
  // Each entry: an object and the node level of the nearest node at or above it.
  const pending: [object, number][] = [[root, isNode(root) ? 0 : -1]];
  let nodes = isNode(root) ? 1 : 0;
  let visited = 0;
  for (let next = pending.pop(); next !== undefined; next = pending.pop()) {
    const [value, level] = next;
    visited += 1;
    if (visited > MAX_VISITED_OBJECTS) {
      return 'max_nodes';
    }
    const entries: unknown[] = Array.isArray(value) ? value : Object.values(value);
    let childNodes = 0;
    for (const entry of entries) {
      if (typeof entry !== 'object' || entry === null) {
        continue;
      }
      let entryLevel = level;
      if (isNode(entry)) {
        entryLevel = level + 1;
        nodes += 1;
        childNodes += 1;
        if (nodes > limits.nodes) {
          return 'max_nodes';
        }
        if (entryLevel > limits.depth) {
          return 'max_depth';
        }
      }
      pending.push([entry, entryLevel]);
    }
    if (Array.isArray(value) && childNodes > MAX_CHILDREN) {
      return 'max_children';
    }
  }
  return undefined;
}
