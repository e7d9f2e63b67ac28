import type { ReactNode } from 'react';

export type NodeObject = Record<string, unknown>;

/**
 * Draws the built-in types of one family. Called by `renderNode` as a plain
 * function, so a throw while reading a node's fields lands in that node's
 * error box; a type that keeps state returns an element of its component.
 */
export type FamilyRenderer = (
  type: string,
  node: NodeObject,
  widgetId: string | undefined,
) => ReactNode;
