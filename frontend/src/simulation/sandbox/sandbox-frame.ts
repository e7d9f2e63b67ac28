import { withTimeLimit } from '../../lib/time-limit';
import { SANDBOX_READY_LIMIT_MS } from '../sim-limits';
import { frameDocument } from './frame-document';
import {
  FRAME_CHANNEL,
  RECORDING,
  readFrameMessage,
  type FrameMessage,
  type FrameLibraryName,
  type MediaKind,
  type PageMessage,
} from './frame-protocol';

/** Dropped messages logged per frame: a frame that floods its port fills no log. */
const DROP_LOG_LIMIT = 10;
/**
 * How long a frame may take to hand over a picture or the end of a video: encoding the last
 * second of a recording takes a moment, a longer silence is a frame that will not answer.
 */
const MEDIA_ANSWER_LIMIT_MS = 5_000;

/** A frame's answer to a media request. */
export interface FrameMedia {
  blob: Blob | null;
  kind: MediaKind | null;
}

type MediaRequest =
  { type: 'capture' } | { type: 'record'; on: boolean; fps: number; bitsPerSecond: number };

// Every live frame by the element it fills, so a view's owner can ask it for its drawing.
const frames = new Map<HTMLElement, SandboxFrame>();

/** The sandbox frame drawing inside `container`, if there is one. */
export function sandboxFrameIn(container: Element): SandboxFrame | undefined {
  for (const [host, frame] of frames) {
    if (container.contains(host)) return frame;
  }
  return undefined;
}

/**
 * One sandbox frame, where a view's assistant code runs: a `srcdoc` frame sandboxed to
 * scripts only (an opaque origin, so no storage, cookies or reach into the page, and the
 * shell's bridge is never given to it), under the policy of frame-document.ts. The page and
 * the frame talk on a port of their own, handed over once the frame has loaded; every message
 * from the frame is checked before the page acts on it.
 */
export class SandboxFrame {
  private readonly iframe: HTMLIFrameElement;
  private readonly ready: Promise<void>;
  private readonly loaded = new Set<FrameLibraryName>();
  private port: MessagePort | undefined;
  private dropped = 0;
  private readonly host: HTMLElement;
  private requests = 0;
  private readonly pending = new Map<number, (media: FrameMedia) => void>();

  /** Adds the frame to `host` (filling it); `onMessage` receives every checked message. */
  constructor(
    host: HTMLElement,
    onMessage: (message: Exclude<FrameMessage, { type: 'media' }>) => void,
  ) {
    const iframe = document.createElement('iframe');
    iframe.setAttribute('sandbox', 'allow-scripts');
    iframe.referrerPolicy = 'no-referrer';
    iframe.title = 'simulation';
    iframe.className = 'absolute inset-0 block h-full w-full border-0 bg-transparent';
    iframe.srcdoc = frameDocument();
    this.iframe = iframe;
    this.ready = withTimeLimit(
      'the sandbox frame',
      SANDBOX_READY_LIMIT_MS,
      (signal) =>
        new Promise<void>((resolve) => {
          const connect = () => {
            const channel = new MessageChannel();
            channel.port1.onmessage = (event) => {
              const message = readFrameMessage(event.data);
              if (!message) {
                this.drop();
              } else if (message.type === 'ready') {
                resolve();
              } else if (message.type === 'media') {
                // Only an answer the page asked for is taken; any other is dropped.
                const answer = this.pending.get(message.request);
                if (answer) answer({ blob: message.blob, kind: message.kind });
                else this.drop();
              } else {
                onMessage(message);
              }
            };
            this.port = channel.port1;
            iframe.contentWindow?.postMessage({ channel: FRAME_CHANNEL, type: 'connect' }, '*', [
              channel.port2,
            ]);
          };
          iframe.addEventListener('load', connect, { once: true, signal });
        }),
    );
    // Loading again means the frame navigated away from its own document (its code may set
    // its location): whatever it went to is removed at once and talks to no one.
    let loads = 0;
    iframe.addEventListener('load', () => {
      loads += 1;
      if (loads > 1) {
        console.warn('[sim/sandbox] a sandbox frame left its document and was removed');
        this.dispose();
      }
    });
    host.appendChild(iframe);
    this.host = host;
    frames.set(host, this);
  }

  /** The drawing's picture (PNG of its canvas, else its SVG), or null when it has none. */
  async capture(): Promise<FrameMedia | null> {
    const media = await this.ask({ type: 'capture' });
    return media?.blob ? media : null;
  }

  /** Starts a video of the drawing's canvas; false when the frame cannot record. */
  async startRecording(): Promise<boolean> {
    const media = await this.ask({ type: 'record', on: true, ...RECORDING });
    return media?.kind === 'recording';
  }

  /** Ends the video; it, or null when nothing was recorded. */
  async stopRecording(): Promise<Blob | null> {
    const media = await this.ask({ type: 'record', on: false, ...RECORDING });
    return media?.kind === 'webm' ? media.blob : null;
  }

  // One numbered request; null when it could not be sent or had no answer in time.
  private ask(message: MediaRequest): Promise<FrameMedia | null> {
    const request = ++this.requests;
    return new Promise((resolve) => {
      const finish = (media: FrameMedia | null) => {
        clearTimeout(timer);
        this.pending.delete(request);
        resolve(media);
      };
      const timer = setTimeout(() => {
        finish(null);
      }, MEDIA_ANSWER_LIMIT_MS);
      this.pending.set(request, finish);
      if (!this.send({ ...message, request })) finish(null);
    });
  }

  /** Settles once the frame has answered the handshake; rejects past SANDBOX_READY_LIMIT_MS. */
  whenReady(): Promise<void> {
    return this.ready;
  }

  /** Hands the frame a library's script, once per library. */
  loadLibrary(name: FrameLibraryName, source: string): boolean {
    if (this.loaded.has(name)) {
      return true;
    }
    this.loaded.add(name);
    return this.send({ type: 'library', name, source });
  }

  /** Posts `message`; false when it could not be sent (no port yet, or data that cannot be copied). */
  send(message: PageMessage): boolean {
    if (!this.port) {
      return false;
    }
    try {
      this.port.postMessage(message);
      return true;
    } catch (error) {
      console.error('[sim/sandbox] a message could not be sent to the frame:', error);
      return false;
    }
  }

  /** Closes the port and removes the frame with everything running in it. */
  dispose(): void {
    this.port?.close();
    this.port = undefined;
    this.iframe.remove();
    if (frames.get(this.host) === this) frames.delete(this.host);
    for (const finish of [...this.pending.values()]) finish({ blob: null, kind: null });
  }

  private drop(): void {
    this.dropped += 1;
    if (this.dropped <= DROP_LOG_LIMIT) {
      console.warn(
        `[sim/sandbox] dropped a message of an unknown shape from a sandbox frame` +
          (this.dropped === DROP_LOG_LIMIT ? ' (further ones are not logged)' : ''),
      );
    }
  }
}
