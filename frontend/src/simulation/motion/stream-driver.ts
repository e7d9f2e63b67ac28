import type { Object3D } from 'three';
import { isPlainObject } from '../../lib/plain-object';
import { withTimeLimit } from '../../lib/time-limit';
import { apiFetch } from '../../platform/api-fetch';
import { baseUrl } from '../../platform/api-base';
import { getStateClient, type AgentEvent } from '../../platform/state-client';
import type { SimRecord } from '../sim-values';
import type { FrameMover } from './mover-order';

/**
 * How long the agent may take to answer a start or stop before the view gives up on it: a
 * solver that has not set out by then is hung, and the scene stays still rather than wait.
 */
export const STREAM_REQUEST_LIMIT_MS = 15_000;

/**
 * Entities a stream keeps targets for: more than a scene can hold, so a stream that names ever
 * new ids fills no memory.
 */
export const STREAM_TARGETS_LIMIT = 5_000;

/** How fast an entity closes on its target: this many times its distance per second. */
const CATCH_UP_RATE = 12; // 1/s

type Point = [number, number, number];

/** What the driver needs of the agent: its two requests and its events. */
export interface StreamPeer {
  post: (path: string, body: unknown, signal: AbortSignal) => Promise<Response>;
  onEvent: (listener: (event: AgentEvent) => void) => () => void;
}

export const agentStreamPeer: StreamPeer = {
  post: (path, body, signal) =>
    apiFetch(`${baseUrl}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      signal,
    }),
  onEvent: (listener) => getStateClient().onEvent(listener),
};

interface Session {
  live: boolean;
  id?: string;
  unlisten?: () => void;
}

function pointOf(value: unknown): Point | undefined {
  if (!Array.isArray(value) || value.length !== 3) return undefined;
  const list = value as unknown[];
  return list.every((v) => typeof v === 'number' && Number.isFinite(v))
    ? (list as Point)
    : undefined;
}

/**
 * A live stream: the agent computes the motion and sends each frame's positions as "sim_frame"
 * events; the driver keeps the latest target per entity (a burst costs no more than one frame)
 * and moves each registered entity part of the way there every frame, so the motion looks
 * smooth at whatever rate frames arrive. A position that is not three finite numbers is
 * skipped, so a bad frame never puts a NaN into a transform.
 */
export class StreamDriver implements FrameMover {
  private readonly targets = new Map<string, Point>();
  private session: Session | null = null;
  private readonly objects: ReadonlyMap<string, Object3D>;
  private readonly peer: StreamPeer;

  constructor(objects: ReadonlyMap<string, Object3D>, peer: StreamPeer = agentStreamPeer) {
    this.objects = objects;
    this.peer = peer;
  }

  /** Starts `stream` (the normalized stream object), stopping the one before. */
  start(stream: SimRecord): void {
    this.stop();
    const session: Session = { live: true };
    this.session = session;
    void this.open(session, stream);
  }

  /** Forgets the targets and, when the agent named the stream, asks it to stop. */
  stop(): void {
    const session = this.session;
    this.session = null;
    this.targets.clear();
    if (!session) return;
    session.live = false;
    session.unlisten?.();
    if (session.id !== undefined) this.sendStop(session.id);
  }

  frame(frameSeconds: number, paused: boolean): void {
    if (paused || this.targets.size === 0) return;
    const k = Math.min(1, CATCH_UP_RATE * (Number.isFinite(frameSeconds) ? frameSeconds : 0));
    if (k <= 0) return;
    for (const [id, [x, y, z]] of this.targets) {
      const position = this.objects.get(id)?.position;
      if (!position) continue;
      position.set(
        position.x + (x - position.x) * k,
        position.y + (y - position.y) * k,
        position.z + (z - position.z) * k,
      );
    }
  }

  private async open(session: Session, stream: SimRecord): Promise<void> {
    let reply: unknown;
    try {
      reply = await withTimeLimit('the stream start', STREAM_REQUEST_LIMIT_MS, async (signal) => {
        const response = await this.peer.post('/api/sim/stream/start', { stream }, signal);
        return (await response.json()) as unknown;
      });
    } catch (error) {
      console.error('[StreamDriver] failed to start stream:', error);
      return;
    }
    // Anything but a yes with a name is a refusal, and a refusal is the agent's to explain.
    if (!isPlainObject(reply) || reply.ok !== true || typeof reply.stream_id !== 'string') return;
    const id = reply.stream_id;
    if (!session.live) {
      // The view went, or the stream changed, while the agent was starting this one.
      this.sendStop(id);
      return;
    }
    session.id = id;
    session.unlisten = this.peer.onEvent((event) => {
      this.take(event, id);
    });
  }

  private take(event: AgentEvent, id: string): void {
    if (event.type !== 'sim_frame' || !isPlainObject(event.payload)) return;
    const { stream_id: streamId, positions } = event.payload;
    if (streamId !== id || !isPlainObject(positions)) return;
    for (const [entity, value] of Object.entries(positions)) {
      const point = pointOf(value);
      if (!point) continue;
      if (!this.targets.has(entity) && this.targets.size >= STREAM_TARGETS_LIMIT) continue;
      this.targets.set(entity, point);
    }
  }

  private sendStop(id: string): void {
    void withTimeLimit('the stream stop', STREAM_REQUEST_LIMIT_MS, (signal) =>
      this.peer.post('/api/sim/stream/stop', { stream_id: id }, signal),
    ).catch(() => undefined);
  }
}
