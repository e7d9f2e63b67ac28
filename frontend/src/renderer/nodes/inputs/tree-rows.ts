import { MAX_DEPTH, MAX_NODES } from '../../validate';
import { isNodeObject, textOf } from './node-fields';

export interface TreeRow {
  item: Record<string, unknown>;
  label: string;
  level: number;
  hasChildren: boolean;
}

const childrenOf = (item: Record<string, unknown>): unknown[] =>
  Array.isArray(item.children) ? (item.children as unknown[]) : [];

/**
 * The tree's items as rows in reading order, each child list under its
 * parent. The walk stops at the renderer's node and depth limits, since the
 * items never pass through validation.
 */
export function treeRows(items: unknown): TreeRow[] {
  const rows: TreeRow[] = [];
  const walk = (list: unknown[], level: number) => {
    for (const entry of list) {
      if (rows.length >= MAX_NODES) {
        return;
      }
      if (!isNodeObject(entry)) {
        continue;
      }
      const children = childrenOf(entry);
      rows.push({
        item: entry,
        label: textOf(entry.label, 'Item'),
        level,
        hasChildren: children.length > 0,
      });
      if (level + 1 < MAX_DEPTH) {
        walk(children, level + 1);
      }
    }
  };
  walk(Array.isArray(items) ? (items as unknown[]) : [], 0);
  return rows;
}
