import { isInApp } from '../../platform/bridge';
import { cancelAgentStream, proxyAgentStream } from '../../platform/agent-stream';
import { apiFetch } from '../../platform/api-fetch';
import { baseUrl } from '../../platform/api-base';
import { chatRequestBody, type ChatQuestion } from './chat-request';
import { readCreatedFile } from './chat-shapes';
import { localId } from './local-id';
import { isPlainObject } from '../../lib/plain-object';
import { createFrameBatch } from '../../lib/frame-batch';

/** A file the agent wrote while answering. */
export interface CreatedFile {
  name?: string;
  path?: string;
  extension?: string;
}

/** One step of the agent's plan; a status other than pending/completed/failed means running. */
export interface PlanStep {
  step: number;
  title: string;
  tool: string;
  status: string;
}

/** Everything one reply has built so far: the placeholder's fields and the request's state. */
export interface ReplyState {
  content: string;
  component: unknown;
  createdFiles: CreatedFile[];
  error: string | undefined;
  stopped: boolean;
  backendMessageId: string | undefined;
  /** The first text chunk has arrived. */
  streaming: boolean;
  statusText: string | null;
  plan: PlanStep[];
  workingFiles: CreatedFile[];
  usedTools: string[];
}

export const emptyReply = (): ReplyState => ({
  content: '',
  component: null,
  createdFiles: [],
  error: undefined,
  stopped: false,
  backendMessageId: undefined,
  streaming: false,
  statusText: null,
  plan: [],
  workingFiles: [],
  usedTools: [],
});

/** What a reply tells the one who asked, besides its own state. */
export interface ChatStreamHooks {
  /** The current session id, read each time it matters. */
  sessionId: () => string | null;
  /** The agent named the session of a new chat. */
  adoptSession?: (sessionId: string) => void;
  titleSession?: (sessionId: string, title: string) => void;
  /** The reply changed; `reply` is a fresh copy. */
  onChange?: (reply: ReplyState) => void;
  /** Each text chunk as it arrives (the spoken-reply feed). */
  onChunk?: (text: string) => void;
  /** The reply is over; `stopRequested` tells a stop from an ending. */
  onEnd?: (reply: ReplyState, stopRequested: boolean) => void;
  adStarted?: (messageId: string, sessionId: string) => void;
  adCompleted?: (messageId: string, sessionId: string) => void;
}

const DATA_PREFIX = 'data: ';
const DONE_MARK = '[DONE]';
// One line of the stream (a component can be large) may not grow the buffer past this: a
// peer that never sends a line feed must not eat the page's memory.
export const MAX_LINE_CHARS = 16 * 1024 * 1024;
// A reply that sends nothing at all for this long is given up: the agent is hung.
export const REPLY_SILENCE_LIMIT_MS = 10 * 60_000;
// Changes gathered before the view is told regardless of the frame: a page that draws no
// frames for long still sees a long answer grow.
const CHANGES_PER_TELLING = 1_000;

type EventVerdict = 'go' | 'end';

export const CUT_SHORT = 'Connection error: the answer ended before it was complete.';

/**
 * The chat stream's line protocol: pieces are joined and cut at line feeds;
 * only "data: " lines count; "[DONE]" ends the reply, and so does an event
 * whose handler says so; a line that is not JSON is logged and skipped.
 */
export class ChatLineReader {
  // The unfinished line's pieces, joined only when its line feed comes: a long line that
  // arrives in many small pieces is then read once, not once per piece.
  private pending: string[] = [];
  private pendingChars = 0;
  private finished = false;
  private discarding = false;

  private readonly onEvent: (event: Record<string, unknown>) => EventVerdict;

  constructor(onEvent: (event: Record<string, unknown>) => EventVerdict) {
    this.onEvent = onEvent;
  }

  get done(): boolean {
    return this.finished;
  }

  push(piece: string): void {
    if (this.finished) return;
    let start = 0;
    for (;;) {
      const end = piece.indexOf('\n', start);
      if (end < 0) break;
      this.pending.push(piece.slice(start, end));
      const line = this.pending.join('');
      this.pending = [];
      this.pendingChars = 0;
      start = end + 1;
      if (this.discarding) {
        this.discarding = false;
        continue;
      }
      if (this.lineEnds(line)) return;
    }
    if (start < piece.length && !this.discarding) {
      this.pending.push(piece.slice(start));
      this.pendingChars += piece.length - start;
    }
    if (this.pendingChars > MAX_LINE_CHARS) {
      console.error('Error parsing stream chunk:', new Error('line too long; skipped'));
      this.pending = [];
      this.pendingChars = 0;
      this.discarding = true;
    }
  }

  // Handles one line; true when it ended the reply.
  private lineEnds(line: string): boolean {
    if (!line.startsWith(DATA_PREFIX)) return false;
    const value = line.slice(DATA_PREFIX.length).trim();
    if (value === DONE_MARK) {
      this.finished = true;
      return true;
    }
    if (value === '') return false;
    let parsed: unknown;
    try {
      parsed = JSON.parse(value);
    } catch (error) {
      console.error('Error parsing stream chunk:', error);
      return false;
    }
    if (!isPlainObject(parsed)) return false;
    this.finished = this.onEvent(parsed) === 'end';
    return this.finished;
  }
}

const text = (value: unknown): string =>
  typeof value === 'string'
    ? value
    : typeof value === 'number' || typeof value === 'boolean'
      ? String(value)
      : '';
const count = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : Number(value) || 0;

function applyStepUpdate(reply: ReplyState, update: Record<string, unknown>): void {
  const number = count(update.step);
  const status = text(update.status) || 'pending';
  const tool = text(update.tool);
  const title = text(update.title) || tool;
  if (tool !== '' && !reply.usedTools.includes(tool)) reply.usedTools = [...reply.usedTools, tool];
  if (reply.plan.length === 0) {
    reply.plan = [{ step: number, title, tool, status }];
    return;
  }
  const at = number - 1;
  if (Number.isInteger(at) && at >= 0 && at < reply.plan.length) {
    reply.plan = reply.plan.map((s, i) => (i === at ? { ...s, tool, status } : s));
  }
}

/**
 * Applies one event object of the stream to the reply, member by member in
 * the agent's order. Says "end" when the event carries an error.
 */
export function applyChatEvent(
  reply: ReplyState,
  event: Record<string, unknown>,
  hooks: ChatStreamHooks,
): EventVerdict {
  let verdict: EventVerdict = 'go';
  const session = () => hooks.sessionId() ?? 'default';
  if (event.messageId !== undefined && event.messageId !== null) {
    reply.backendMessageId = text(event.messageId);
    hooks.adStarted?.(reply.backendMessageId, session());
  }
  if (typeof event.session_id === 'string' && event.session_id !== '' && !hooks.sessionId()) {
    hooks.adoptSession?.(event.session_id);
  }
  const titled = event.session_title;
  if (isPlainObject(titled) && typeof titled.session_id === 'string') {
    hooks.titleSession?.(titled.session_id, text(titled.title));
  }
  if (event.error !== undefined && event.error !== null && event.error !== false) {
    reply.error = text(event.error);
    verdict = 'end';
  }
  if (event.stopped) reply.stopped = true;
  if (event.tool_status) reply.statusText = text(event.tool_status);
  if (Array.isArray(event.workflow_plan)) {
    reply.plan = event.workflow_plan.map((item: unknown, i) => {
      const it = isPlainObject(item) ? item : {};
      return { step: count(it.step) || i + 1, title: text(it.title), tool: '', status: 'pending' };
    });
  }
  if (isPlainObject(event.step_update)) applyStepUpdate(reply, event.step_update);
  if (event.chunk) {
    const chunk = text(event.chunk);
    reply.streaming = true;
    reply.statusText = null;
    reply.content += chunk;
    hooks.onChunk?.(chunk);
  }
  if (event.component) reply.component = event.component;
  const file = readCreatedFile(event.file_created);
  if (file) {
    reply.createdFiles = [...reply.createdFiles, file];
    if (!reply.workingFiles.some((f) => f.path === file.path)) {
      reply.workingFiles = [...reply.workingFiles, file];
    }
  }
  return verdict;
}

/** One running reply. */
export interface ChatRun {
  readonly streamId: string;
  /** Settles with the final reply once it has ended, whatever the ending. */
  readonly done: Promise<ReplyState>;
  /** The Stop button: cancels the transport and, when a session exists, tells the agent. */
  stop: () => void;
  /** The view went away: the transport is cancelled, the agent is not told, no hook runs again. */
  abandon: () => void;
}

const errorText = (error: unknown): string =>
  error instanceof Error ? error.message : typeof error === 'string' ? error : String(error);
const isAbort = (error: unknown): boolean =>
  typeof error === 'object' &&
  error !== null &&
  (error as { name?: unknown }).name === 'AbortError';

/**
 * Sends one question to the agent's chat stream and reads the reply: inside
 * the application through the shell's stream forwarding, in a plain browser
 * through fetch. Pieces that arrive after Stop are dropped: the shell's cancel
 * only acts at its next body piece, and a stopped reply must not grow.
 */
export function startChatStream(question: ChatQuestion, hooks: ChatStreamHooks): ChatRun {
  const reply = emptyReply();
  const body = JSON.stringify(chatRequestBody(question));
  const streamId = localId();
  const inApp = isInApp();
  const controller = new AbortController();
  let stopRequested = false;
  let abandoned = false;
  let silenceTimer: ReturnType<typeof setTimeout> | undefined;
  let silenceError: string | undefined;

  // Pieces come by the dozen in one delivery when the agent is quicker than the page, and
  // each change re-renders the answer, which reads its whole text: while the reply streams
  // the view hears of it at most once per frame, and at once when it ends.
  const tell = () => {
    if (!abandoned) hooks.onChange?.({ ...reply });
  };
  const changes = createFrameBatch<true>(tell, CHANGES_PER_TELLING);
  const changed = () => {
    changes.push(true);
  };
  const live: ChatStreamHooks = {
    ...hooks,
    adoptSession: (id) => {
      if (!abandoned) hooks.adoptSession?.(id);
    },
    titleSession: (id, title) => {
      if (!abandoned) hooks.titleSession?.(id, title);
    },
    onChunk: (chunk) => {
      if (!abandoned) hooks.onChunk?.(chunk);
    },
  };
  const reader = new ChatLineReader((event) => {
    const verdict = applyChatEvent(reply, event, live);
    changed();
    return verdict;
  });

  const cancelTransport = () => {
    if (inApp) cancelAgentStream(streamId);
    else controller.abort();
  };
  const armSilence = () => {
    clearTimeout(silenceTimer);
    silenceTimer = setTimeout(() => {
      silenceError = 'no answer from the agent for 10 minutes';
      cancelTransport();
    }, REPLY_SILENCE_LIMIT_MS);
  };
  const feed = (piece: unknown) => {
    if (stopRequested || abandoned || reader.done) return;
    armSilence();
    reader.push(typeof piece === 'string' ? piece : text(piece));
  };

  const viaShell = async () => {
    let failure: string | undefined;
    try {
      await proxyAgentStream({ method: 'POST', endpoint: '/chat/stream', body, streamId }, feed);
    } catch (error) {
      failure = errorText(error);
    }
    if (silenceError !== undefined) failure = silenceError;
    if (failure !== undefined && !stopRequested) reply.error = `Connection error: ${failure}`;
  };

  const viaFetch = async () => {
    const response = await apiFetch(`${baseUrl}/chat/stream`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body,
      signal: controller.signal,
    });
    if (!response.ok) {
      reply.error = `The server failed with status ${String(response.status)}.`;
      return;
    }
    const stream = response.body?.getReader();
    if (!stream) return;
    const decoder = new TextDecoder('utf-8');
    while (!reader.done && !stopRequested) {
      const { done, value } = await stream.read();
      if (done) {
        feed(decoder.decode());
        break;
      }
      feed(decoder.decode(value, { stream: true }));
    }
    await stream.cancel().catch(() => undefined);
  };

  const run = async (): Promise<ReplyState> => {
    armSilence();
    try {
      await (inApp ? viaShell() : viaFetch());
    } catch (error) {
      if (silenceError !== undefined) reply.error = `Connection error: ${silenceError}`;
      else if (stopRequested || isAbort(error)) reply.stopped = true;
      else reply.error = `Connection error: ${errorText(error)}`;
    }
    clearTimeout(silenceTimer);
    if (stopRequested && reply.error === undefined) reply.stopped = true;
    // Every answer ends with its end line: a body that stops short of it (the agent died,
    // or a failure status whose body is no stream) is a failure, not a finished answer.
    if (!stopRequested && !reader.done && reply.error === undefined) reply.error = CUT_SHORT;
    const session = hooks.sessionId() ?? 'default';
    if (reply.backendMessageId !== undefined && !abandoned) {
      hooks.adCompleted?.(reply.backendMessageId, session);
    }
    reply.streaming = false;
    reply.statusText = null;
    if (!abandoned) hooks.onEnd?.({ ...reply }, stopRequested);
    changes.cancel();
    tell();
    return { ...reply };
  };

  const done = run();
  return {
    streamId,
    done,
    stop: () => {
      if (stopRequested || abandoned) return;
      stopRequested = true;
      cancelTransport();
      const session = hooks.sessionId();
      if (session) {
        apiFetch(`${baseUrl}/chat/stop`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ session_id: session }),
        }).catch(() => undefined);
      }
    },
    abandon: () => {
      if (abandoned) return;
      abandoned = true;
      stopRequested = true;
      changes.cancel();
      cancelTransport();
    },
  };
}
