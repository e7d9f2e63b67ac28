import { recordFailure } from '../lib/render-telemetry';
import { applyNodeDefaults } from './node-defaults';
import { typeText } from './type-text';
import { isPlainObject } from '../lib/plain-object';

/** Levels below a top-level node before a subtree is cut; top-level nodes are at depth 0. */
export const MAX_DEPTH = 50;
/** Entries of one `children` list kept. */
export const MAX_CHILDREN = 300;
/** Nodes visited in one content object before every remaining list entry is dropped. */
export const MAX_NODES = 2000;

export const TOO_DEEP_TEXT = '⚠️ Layout too deeply nested';

const ROW_WIDTH_TYPES = new Set(['input_text', 'slider', 'progress', 'dropdown']);
const FLEX_TYPES = new Set(['expanded', 'flexible', 'spacer']);

type NodeObject = Record<string, unknown>;

const typeOf = (node: NodeObject) => typeText(node.type);

/** One content object's walk: the visited-node counter is shared by all its lists. */
class Walk {
  visited = 0;

  list(entries: unknown[], parentType: string | null, depth: number): NodeObject[] {
    const out: NodeObject[] = [];
    for (const entry of entries) {
      if (this.visited >= MAX_NODES) {
        recordFailure('validator', 'max_nodes');
        break;
      }
      if (isPlainObject(entry)) {
        const node = this.node({ ...entry }, parentType, depth);
        if (node) {
          out.push(node);
        }
      }
    }
    return out;
  }

  node(node: NodeObject, parentType: string | null, depth: number): NodeObject | null {
    // An unwrapped flex node stays at its depth, so a long chain of them is
    // bounded by the node count instead of the depth limit.
    for (;;) {
      this.visited += 1;
      if (depth >= MAX_DEPTH) {
        recordFailure('validator', 'max_depth');
        return { type: 'text', content: TOO_DEEP_TEXT };
      }
      const type = typeOf(node);
      applyNodeDefaults(type, node);
      const inFlexParent = parentType === 'row' || parentType === 'column';
      if (FLEX_TYPES.has(type) && !inFlexParent) {
        if (type === 'spacer') {
          return { type: 'sized_box', width: 16, height: 16 };
        }
        if (!isPlainObject(node.child)) {
          return { type: 'sized_box' };
        }
        if (this.visited >= MAX_NODES) {
          recordFailure('validator', 'max_nodes');
          return null;
        }
        node = { ...node.child };
        continue;
      }
      if (
        parentType === 'row' &&
        ROW_WIDTH_TYPES.has(type) &&
        (node.width === undefined || node.width === null)
      ) {
        return { type: 'sized_box', width: 200, child: node };
      }
      if (Array.isArray(node.children)) {
        let children: unknown[] = node.children;
        if (children.length > MAX_CHILDREN) {
          recordFailure('validator', 'max_children');
          children = children.slice(0, MAX_CHILDREN);
        }
        node.children = this.list(children, type, depth + 1);
      }
      if (isPlainObject(node.child)) {
        const child = this.node({ ...node.child }, type, depth + 1);
        if (child) {
          node.child = child;
        } else {
          delete node.child;
        }
      }
      return node;
    }
  }
}

/**
 * A copy of `content` whose `components` list is validated: limits applied,
 * defaults filled in, flex wrappers unwrapped outside rows and columns. The
 * caller's objects are never changed. Anything without a `components` array
 * comes back as it is.
 */
export function validateLayout<T>(content: T): T {
  if (!isPlainObject(content) || !Array.isArray(content.components)) {
    return content;
  }
  const components = new Walk().list(content.components, null, 0);
  return { ...content, components };
}
