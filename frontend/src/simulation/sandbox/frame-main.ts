import type { FrameStatus, PageMessage } from './frame-protocol';
import type { GuardRuntime } from './make-guard-runtime';
import type {
  CompileSandboxed,
  FrameProgram,
  FrameRun,
  FrameRunContext,
  Report,
} from './frame-program';

/** What the frame's script is made of; every part is self-contained source. */
export interface FrameParts {
  channel: string;
  textLimit: number;
  makeCompileSandboxed: (report: Report) => CompileSandboxed;
  makeGuardRuntime: (report: Report) => GuardRuntime;
  /** Each program, and whether it draws with a library of the same name. */
  programs: Record<string, { run: FrameProgram; library: boolean }>;
}

/**
 * The sandbox frame's own script (self-contained: see frame-program.ts). It waits for the
 * page's handshake, which hands it a port, and from then on talks on that port only: the page
 * sends a library's text, runs, pauses, ticks and stops; the frame answers "ready", then
 * "started" for each run, and the run's statuses, reports, first drawn frame and tick changes. Libraries and the
 * port's functions are taken before any assistant code runs, so code that replaces globals
 * later cannot take them over.
 */
export function frameMain(parts: FrameParts): void {
  const root = document.getElementById('sim-root');
  const libraries = new Map<string, unknown>();
  let current: { run: number; handle: FrameRun } | undefined;
  let send: ((message: unknown) => void) | undefined;
  let recorder: MediaRecorder | undefined;
  let chunks: Blob[] = [];

  const media = (request: number, blob: Blob | null, kind: string | null) => {
    send?.({ type: 'media', request, blob, kind });
  };

  // The drawing's picture: the canvas as PNG, else the SVG's markup, else nothing.
  const capture = (request: number) => {
    const canvas = root?.querySelector('canvas');
    const svg = root?.querySelector('svg');
    if (canvas) {
      canvas.toBlob((blob) => {
        media(request, blob, blob ? 'png' : null);
      }, 'image/png');
    } else if (svg) {
      const markup = new XMLSerializer().serializeToString(svg);
      media(request, new Blob([markup], { type: 'image/svg+xml' }), 'svg');
    } else {
      media(request, null, null);
    }
  };

  // A video of the canvas; an engine that cannot record answers with no recording.
  const record = (request: number, on: boolean, fps: number, bitsPerSecond: number) => {
    if (!on) {
      const was = recorder;
      recorder = undefined;
      if (!was) {
        media(request, null, null);
        return;
      }
      was.onstop = () => {
        for (const track of was.stream.getTracks()) track.stop();
        const blob = new Blob(chunks, { type: 'video/webm' });
        chunks = [];
        media(request, blob.size > 0 ? blob : null, 'webm');
      };
      try {
        was.stop();
      } catch {
        media(request, null, null);
      }
      return;
    }
    const canvas = root?.querySelector('canvas');
    if (recorder || !canvas || typeof MediaRecorder === 'undefined') {
      media(request, null, null);
      return;
    }
    try {
      const vp9 = 'video/webm;codecs=vp9';
      const made = new MediaRecorder(canvas.captureStream(fps), {
        mimeType: MediaRecorder.isTypeSupported(vp9) ? vp9 : 'video/webm',
        videoBitsPerSecond: bitsPerSecond,
      });
      chunks = [];
      made.ondataavailable = (event) => {
        if (event.data.size > 0) chunks.push(event.data);
      };
      made.start();
      recorder = made;
      media(request, null, 'recording');
    } catch (error) {
      console.warn('[sim/sandbox] recording is not available here:', error);
      media(request, null, null);
    }
  };

  const describe = (error: unknown): string => {
    const message = (error as { message?: unknown } | null)?.message;
    return typeof message === 'string' && message !== '' ? message : String(error);
  };

  const stopCurrent = () => {
    const was = current;
    current = undefined;
    try {
      was?.handle.stop();
    } catch (error) {
      console.error('[sim/sandbox] stop error:', error);
    }
  };

  const start = (run: number, program: string, input: unknown, paused: boolean) => {
    stopCurrent();
    const post = (message: Record<string, unknown>) => send?.({ ...message, run });
    post({ type: 'started' });
    const known = parts.programs[program];
    if (!root || !known) {
      post({ type: 'status', status: 'failed' satisfies FrameStatus });
      return;
    }
    if (known.library && !libraries.get(program)) {
      post({ type: 'status', status: 'no-library' satisfies FrameStatus });
      return;
    }
    root.dataset.program = program;
    const report: Report = (text) => {
      post({ type: 'report', text: text.slice(0, parts.textLimit) });
    };
    const context: FrameRunContext = {
      container: root,
      library: libraries.get(program),
      compileSandboxed: parts.makeCompileSandboxed(report),
      guardRuntime: parts.makeGuardRuntime(report),
      report,
      show: (status) => post({ type: 'status', status }),
      drawn: () => post({ type: 'drawn' }),
      changed: (changes) => post({ type: 'changes', changes }),
      describe,
    };
    try {
      current = { run, handle: known.run(context, input, paused) };
    } catch (error) {
      console.error('[sim/sandbox] run error:', error);
      post({ type: 'status', status: 'failed' satisfies FrameStatus });
    }
  };

  const receive = (event: MessageEvent) => {
    const message = event.data as PageMessage | null;
    switch (message?.type) {
      case 'library':
        if (
          parts.programs[message.name]?.library === true &&
          typeof message.source === 'string' &&
          !libraries.has(message.name)
        ) {
          const global = globalThis as unknown as Record<string, unknown>;
          try {
            // The library's own script, from the interface's embedded files, in global scope.
            (0, eval)(message.source);
            libraries.set(message.name, global[message.name]);
          } catch (error) {
            console.error('[sim/sandbox] library error:', error);
          }
        }
        break;
      case 'run':
        start(message.run, message.program, message.input, message.paused);
        break;
      case 'pause':
        current?.handle.pause?.(message.paused);
        break;
      case 'tick':
        if (current?.run === message.run) {
          current.handle.tick?.(message.t, message.dt, message.entities);
        }
        break;
      case 'stop':
        if (current?.run === message.run) {
          stopCurrent();
        }
        break;
      case 'capture':
        capture(message.request);
        break;
      case 'record':
        record(message.request, message.on, message.fps, message.bitsPerSecond);
        break;
      default:
        break;
    }
  };

  const connect = (event: MessageEvent) => {
    const data = event.data as { channel?: unknown; type?: unknown } | null;
    const port = event.ports[0];
    if (event.source !== window.parent || data?.channel !== parts.channel || !port) {
      return;
    }
    window.removeEventListener('message', connect);
    const postOnPort = port.postMessage.bind(port);
    send = (message) => {
      postOnPort(message);
    };
    port.onmessage = receive;
    send({ type: 'ready' });
  };
  window.addEventListener('message', connect);
}
