import type { ReactNode } from 'react';
import type { NodeObject } from '../family';

/** Draws one built-in type: its node, the widget that holds it, and the type string matched. */
export type NodeDrawer = (
  node: NodeObject,
  widgetId: string | undefined,
  type: string,
) => ReactNode;

/** A table of drawers by type string, for a family renderer to look up. */
export type DrawerTable = Readonly<Record<string, NodeDrawer>>;

/** The drawer of `type` in `table`, never one inherited from Object. */
export function drawerFor(table: DrawerTable, type: string): NodeDrawer | undefined {
  return Object.hasOwn(table, type) ? table[type] : undefined;
}
