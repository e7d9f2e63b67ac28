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
