import { desktopStore } from './desktop-store';
import type { Position, Sticky } from './records';

const DEFAULT_CONTENT = 'Reminder!';
const DEFAULT_COLOR = '0xFFFFF2AC';
/** The tilt of a note lies in [-MAX_TILT, MAX_TILT) radians. */
const MAX_TILT = 0.1;
/** A note lands at least this far from the layer's top left corner… */
const EDGE_MARGIN = 100;
/** …and its range ends this far before the layer's right and bottom edges (margin plus a note and more). */
const RANGE_INSET = 400;

type Random = () => number;

// A text as it comes; a number is an AARRGGBB value and is written as one.
function colorText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) {
    return `0x${(value >>> 0).toString(16).toUpperCase().padStart(8, '0')}`;
  }
  return DEFAULT_COLOR;
}

/**
 * Where a new note goes on a layer of `width` × `height` logical px. The
 * layer's own size, not the window's: above scale 1 the window is larger than
 * the layer, and a note placed by the window could land outside it.
 */
export function stickyPosition(width: number, height: number, random: Random): Position {
  return {
    dx: EDGE_MARGIN + random() * Math.max(0, width - RANGE_INSET),
    dy: EDGE_MARGIN + random() * Math.max(0, height - RANGE_INSET),
  };
}

// The time in ms as text; a second note in the same millisecond gets a suffix,
// so that closing one never closes the other.
function freshId(taken: readonly Sticky[]): string {
  const base = String(Date.now());
  let id = base;
  for (let n = 1; taken.some((s) => s.id === id); n += 1) id = `${base}-${n}`;
  return id;
}

/** Pins a note of the SPAWN_STICKY payload on the current workspace; returns its id. */
export function addSticky(payload: unknown, random: Random = Math.random): string {
  const fields =
    typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>) : {};
  const state = desktopStore.get();
  const workspace = state.workspaces[state.current];
  if (!workspace) throw new Error(`no workspace ${state.current}`);
  const sticky: Sticky = {
    id: freshId(workspace.stickies),
    content: typeof fields.content === 'string' ? fields.content : DEFAULT_CONTENT,
    color: colorText(fields.color),
    rotation: (random() * 2 - 1) * MAX_TILT,
    position: stickyPosition(state.layerSize.width, state.layerSize.height, random),
  };
  desktopStore.set((s) => ({
    ...s,
    workspaces: s.workspaces.map((ws, index) =>
      index === s.current ? { ...ws, stickies: [...ws.stickies, sticky] } : ws,
    ),
  }));
  return sticky.id;
}

/** Closes the note `id` of the current workspace; the other workspaces keep theirs. */
export function removeSticky(id: string): void {
  desktopStore.set((s) => ({
    ...s,
    workspaces: s.workspaces.map((ws, index) =>
      index === s.current ? { ...ws, stickies: ws.stickies.filter((n) => n.id !== id) } : ws,
    ),
  }));
}
