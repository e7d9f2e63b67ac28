import { withTimeLimit } from '../../lib/time-limit';
import { SANDBOX_READY_LIMIT_MS } from '../sim-limits';
import { frameDocument } from './frame-document';
import {
  FRAME_CHANNEL,
  readFrameMessage,
  type FrameMessage,
  type FrameLibraryName,
  type PageMessage,
} from './frame-protocol';

/** Dropped messages logged per frame: a frame that floods its port fills no log. */
const DROP_LOG_LIMIT = 10;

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

  /** Adds the frame to `host` (filling it); `onMessage` receives every checked message. */
  constructor(host: HTMLElement, onMessage: (message: FrameMessage) => void) {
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
