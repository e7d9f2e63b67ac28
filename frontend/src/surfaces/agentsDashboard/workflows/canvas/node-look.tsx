import {
  Bot,
  Box,
  Boxes,
  Circle,
  GitBranch,
  GitMerge,
  Play,
  Repeat,
  Split,
  UserCheck,
  Variable,
  Zap,
  type LucideIcon,
} from 'lucide-react';
import { createElement } from 'react';
import { FALLBACK_ICON, UNKNOWN_TYPE_COLOUR, nodeKind } from '../model';

// Only the catalogue's icons are bundled, not the whole set: the names are fixed in the model.
const ICONS: Readonly<Record<string, LucideIcon>> = {
  Bot,
  Box,
  Boxes,
  Circle,
  GitBranch,
  GitMerge,
  Play,
  Repeat,
  Split,
  UserCheck,
  Variable,
  Zap,
};

/** The icon of a node type ("Box" for an unknown type or icon name). */
export function nodeIcon(type: string): LucideIcon {
  const name = nodeKind(type)?.icon ?? FALLBACK_ICON;
  return ICONS[name] ?? Box;
}

/** The white icon of a node type on its coloured tile. */
export function NodeTypeIcon({ type, size }: { type: string; size: number }) {
  return createElement(nodeIcon(type), { size, color: '#fff', 'aria-hidden': true });
}

/** The colour of a node type ("#999" for a type the catalogue does not know). */
export function nodeColour(type: string): string {
  return nodeKind(type)?.color ?? UNKNOWN_TYPE_COLOUR;
}

const textOf = (value: unknown): string =>
  typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';

/** The node's display name: its `label`, else its type's label (else the type itself). */
export function nodeTitle(type: string, values: Readonly<Record<string, unknown>>): string {
  const label = textOf(values.label);
  if (label !== '') return label;
  return nodeKind(type)?.label ?? (type === '' ? 'Unknown' : type);
}

/** The one-line summary under a node's name. */
export function nodeSummary(type: string, values: Readonly<Record<string, unknown>>): string {
  switch (type) {
    case 'action':
      return textOf(values.action) || 'no tool';
    case 'if':
      return textOf(values.condition) || 'no condition';
    case 'switch':
      return textOf(values.expression) || 'no expression';
    case 'loop':
      return values.mode === 'while'
        ? `while ${textOf(values.condition) || '…'}`
        : `for each ${textOf(values.items) || '…'}`;
    case 'trigger':
      return textOf(values.trigger_type) || 'manual';
    case 'sub_workflow':
      return textOf(values.workflow_id) || 'no workflow';
    default:
      return '';
  }
}
