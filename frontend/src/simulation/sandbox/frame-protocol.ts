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
  // The drawing's picture: its canvas as PNG, else its SVG markup.
  | { type: 'capture'; request: number }
  // Starts (on) or ends a video of the drawing's canvas, at the rates of RECORDING.
  | { type: 'record'; request: number; on: boolean; fps: number; bitsPerSecond: number };

/** Frame to page: what the page accepts, once checked by `readFrameMessage`. */
export type FrameMessage =
  | { type: 'ready' }
  | { type: 'started'; run: number }
  | { type: 'status'; run: number; status: FrameStatus }
  | { type: 'report'; run: number; text: string }
  | { type: 'drawn'; run: number }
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
    default:
      return undefined;
  }
}
