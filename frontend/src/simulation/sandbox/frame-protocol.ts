import { isPlainObject } from '../../lib/plain-object';
import { SIM_ERROR_TEXT_LIMIT } from '../sim-limits';

/** The programs a sandbox frame runs; each is a drawing host's steps. */
export type FrameProgramName = 'p5' | 'd3' | 'tick';

/** What a run tells its host to show: its code does not compile, did not run, or no library. */
export type FrameStatus = 'syntax' | 'failed' | 'no-library';

/** The tag of the handshake message, so a frame never mistakes another message for it. */
export const FRAME_CHANNEL = 'devodiz-sim';

/** The programs that draw with a library, and the name its script leaves on the global object. */
export type FrameLibraryName = 'p5' | 'd3';

/** How a frame records its canvas: the frame rate and the bit rate of the video. */
export const RECORDING = { fps: 30, bitsPerSecond: 12_000_000 } as const;

/** What the frame hands back for a media request: a picture, a video, or a started recording. */
export type MediaKind = 'png' | 'svg' | 'webm' | 'recording';

/** Page to frame, on the frame's own port (after the handshake on its window). */
export type PageMessage =
  | { type: 'library'; name: FrameLibraryName; source: string }
  | { type: 'run'; run: number; program: FrameProgramName; input: unknown; paused: boolean }
  | { type: 'pause'; paused: boolean }
  | { type: 'stop'; run: number }
  | { type: 'tick'; run: number; t: number; dt: number; entities: TickEntity[] }
  // The drawing's picture: its canvas as PNG, else its SVG markup.
  | { type: 'capture'; request: number }
  // Starts (on) or ends a video of the drawing's canvas, at the rates of RECORDING.
  | { type: 'record'; request: number; on: boolean; fps: number; bitsPerSecond: number };

/**
 * One registered entity as tick code sees it in a frame: its id, the serial of its drawn object
 * (a new one means the object was replaced) and its position, rotation and scale.
 */
export interface TickEntity {
  id: string;
  serial: number;
  position: number[];
  rotation: number[];
  scale: number[];
}

/** A component tick code left alone is null, so it takes what other movers set this frame. */
export type TickVector = [number | null, number | null, number | null];

/** What tick code changed on one entity in a frame. */
export interface TickChange {
  id: string;
  position?: TickVector;
  rotation?: TickVector;
  scale?: TickVector;
  color?: string;
  emissive?: { color: string; intensity: number };
}

/** Frame to page: what the page accepts, once checked by `readFrameMessage`. */
export type FrameMessage =
  | { type: 'ready' }
  | { type: 'started'; run: number }
  | { type: 'status'; run: number; status: FrameStatus }
  | { type: 'report'; run: number; text: string }
  | { type: 'drawn'; run: number }
  | { type: 'changes'; run: number; changes: TickChange[] }
  | { type: 'media'; request: number; blob: Blob | null; kind: MediaKind | null };

const STATUSES: readonly string[] = ['syntax', 'failed', 'no-library'] satisfies FrameStatus[];
const MEDIA_KINDS: readonly string[] = ['png', 'svg', 'webm', 'recording'] satisfies MediaKind[];

// A media answer: a blob (or none) of a known kind (or none) for a numbered request.
function readMedia(data: Record<string, unknown>): FrameMessage | undefined {
  const { request, blob, kind } = data;
  if (!Number.isSafeInteger(request)) return undefined;
  if (blob !== null && !(blob instanceof Blob)) return undefined;
  if (kind !== null && !(typeof kind === 'string' && MEDIA_KINDS.includes(kind))) return undefined;
  return { type: 'media', request: request as number, blob, kind: kind as MediaKind | null };
}

/** Changes taken from one tick answer: a scene holds no more entities than this. */
export const TICK_CHANGES_LIMIT = 5_000;
/** A colour text longer than this is no colour. */
const COLOUR_TEXT_LIMIT = 64;
/** An emissive intensity beyond this is a white-out, not a glow. */
const EMISSIVE_INTENSITY_LIMIT = 100;

function tickVector(value: unknown): TickVector | undefined {
  if (!Array.isArray(value) || value.length !== 3) {
    return undefined;
  }
  const list = value as unknown[];
  const parts = list.map((v) => (typeof v === 'number' && Number.isFinite(v) ? v : null));
  return parts.some((v) => v !== null) ? (parts as TickVector) : undefined;
}

function colourText(value: unknown): string | undefined {
  return typeof value === 'string' && value.length <= COLOUR_TEXT_LIMIT ? value : undefined;
}

function tickChange(value: unknown): TickChange | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string') {
    return undefined;
  }
  const change: TickChange = { id: value.id };
  for (const key of ['position', 'rotation', 'scale'] as const) {
    const vector = tickVector(value[key]);
    if (vector) change[key] = vector;
  }
  const color = colourText(value.color);
  if (color !== undefined) change.color = color;
  const emissive = isPlainObject(value.emissive) ? value.emissive : undefined;
  const emissiveColour = colourText(emissive?.color);
  const intensity = emissive?.intensity;
  if (emissiveColour !== undefined && typeof intensity === 'number' && Number.isFinite(intensity)) {
    change.emissive = {
      color: emissiveColour,
      intensity: Math.min(EMISSIVE_INTENSITY_LIMIT, Math.max(0, intensity)),
    };
  }
  return change;
}

function runOf(data: Record<string, unknown>): number | undefined {
  return Number.isSafeInteger(data.run) ? (data.run as number) : undefined;
}

/**
 * A frame's message as data the page may act on, or undefined when it has another shape.
 * Whatever runs in the frame (the assistant's code too) can post on its port, so nothing is
 * taken on trust: only these shapes pass, and a report's text is cut to the channel's limit.
 */
export function readFrameMessage(data: unknown): FrameMessage | undefined {
  if (!isPlainObject(data)) {
    return undefined;
  }
  if (data.type === 'ready') {
    return { type: 'ready' };
  }
  if (data.type === 'media') {
    return readMedia(data);
  }
  const run = runOf(data);
  if (run === undefined) {
    return undefined;
  }
  switch (data.type) {
    case 'started':
    case 'drawn':
      return { type: data.type, run };
    case 'status':
      return typeof data.status === 'string' && STATUSES.includes(data.status)
        ? { type: 'status', run, status: data.status as FrameStatus }
        : undefined;
    case 'report':
      return typeof data.text === 'string'
        ? { type: 'report', run, text: data.text.slice(0, SIM_ERROR_TEXT_LIMIT) }
        : undefined;
    case 'changes': {
      if (!Array.isArray(data.changes)) return undefined;
      const list = (data.changes as unknown[]).slice(0, TICK_CHANGES_LIMIT);
      const changes = list.map(tickChange).filter((c) => c !== undefined);
      return { type: 'changes', run, changes };
    }
    default:
      return undefined;
  }
}
