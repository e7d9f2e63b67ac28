import type { FrameStatus } from './frame-protocol';
import type { GuardRuntime } from './make-guard-runtime';

// The shapes the frame's own code is written against. Everything a sandbox frame runs is
// written as self-contained functions: they are turned back into source text and run in the
// frame, so they may use only their parameters and the frame's globals, never a binding of
// their module.

/** Sends a failure text to the page's simulation error channel. */
export type Report = (text: string) => void;

/** A function made of assistant code, or nothing; see `makeCompileSandboxed`. */
export type CompileSandboxed = (
  code: unknown,
  params: readonly string[],
) => ((...args: unknown[]) => unknown) | undefined;

/** What a program run gets from the frame. */
export interface FrameRunContext {
  /** The element the run draws into, filling the frame. */
  container: HTMLElement;
  /** The drawing library, as its script left it on the frame's global object. */
  library: unknown;
  compileSandboxed: CompileSandboxed;
  guardRuntime: GuardRuntime;
  report: Report;
  /** Asks the host to show its message for `status` over the area. */
  show: (status: FrameStatus) => void;
  /** Tells the host the run drew its first frame. */
  drawn: () => void;
  /** Hands the host what one tick changed (tick code only). */
  changed: (changes: unknown[]) => void;
  /** An error's message, or the error as text when it has none. */
  describe: (error: unknown) => string;
}

/** A program's run, as the frame holds it until the next run or stop. */
export interface FrameRun {
  stop: () => void;
  pause?: (paused: boolean) => void;
  /** One frame of tick code: the host's clock and its registered entities. */
  tick?: (t: number, dt: number, entities: unknown) => void;
}

export type FrameProgram = (context: FrameRunContext, input: unknown, paused: boolean) => FrameRun;
