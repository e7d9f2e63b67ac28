import { Minus, MousePointerClick, MoveVertical, Square, Star, Type } from 'lucide-react';
import type { ElementKind } from './element-kinds';

/** Each kind's icon, on its add button and its editor. */
export const KIND_ICONS = {
  text: Type,
  box: Square,
  spacer: MoveVertical,
  divider: Minus,
  icon: Star,
  button: MousePointerClick,
} as const satisfies Record<ElementKind, unknown>;

/** What an `icon` element draws. */
export const BuilderIcon = Star;
