import type { NodeObject } from '../../family';
import { isNodeObject, pick, textOf } from './node-fields';

export interface Section {
  title: string;
  subtitle: unknown;
  icon: unknown;
  content: unknown;
}

/** The sections of an accordion: its list, or without one a section made of the node itself. */
export function readSections(node: NodeObject): Section[] {
  const list = pick(node, 'sections', 'items', 'children');
  if (Array.isArray(list)) {
    return (list as unknown[]).filter(isNodeObject).map((section) => ({
      title: textOf(section.title),
      subtitle: section.subtitle,
      icon: section.icon,
      content: section.content,
    }));
  }
  return [
    {
      title: textOf(node.title, 'Section'),
      subtitle: node.subtitle,
      icon: node.icon,
      content: pick(node, 'child', 'content'),
    },
  ];
}

/**
 * The sections open at first: "all", one index, a list of indexes, or else
 * the first unless `expandFirst` is false.
 */
export function initiallyExpanded(node: NodeObject, count: number): Set<number> {
  const given = pick(node, 'initialExpanded', 'expanded');
  if (given === 'all') {
    return new Set(Array.from({ length: count }, (_, i) => i));
  }
  if (typeof given === 'number') {
    return new Set([given]);
  }
  if (Array.isArray(given)) {
    return new Set((given as unknown[]).filter((i): i is number => typeof i === 'number'));
  }
  return new Set(node.expandFirst === false || count === 0 ? [] : [0]);
}
