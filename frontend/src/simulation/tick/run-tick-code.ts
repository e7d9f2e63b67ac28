import type { FrameRun, FrameRunContext } from '../sandbox/frame-program';

/**
 * Per-frame tick code inside a sandbox frame (self-contained: see frame-program.ts). The code
 * is compiled with the parameters `api`, `t` and `dt` and guarded under "sim/tick" (off after
 * its third failure, reported once); every animation frame, unless paused, its clock advances
 * by min(frame time, 0.05 s) × `speed` and the code runs with `this` = its state object. The
 * `api` offers `state`, `get(id)`, `all()` and `count`; the entities it reaches are the scene
 * view's to mirror into the frame, and until one does, it finds none.
 */
export function runTickCode(context: FrameRunContext, input: unknown, paused: boolean): FrameRun {
  const given = input as { code?: unknown; speed?: unknown } | null;
  const speed = typeof given?.speed === 'number' ? given.speed : 1;
  const idle: FrameRun = { stop: () => undefined };
  const compiled = context.compileSandboxed(given?.code, ['api', 't', 'dt']);
  if (!compiled) {
    if (typeof given?.code === 'string' && given.code.trim() !== '') {
      context.show('syntax');
    }
    return idle;
  }
  const state: Record<string, unknown> = {};
  const api = { state, count: 0, get: () => null, all: () => [] };
  const tick = context.guardRuntime(compiled, 'sim/tick', 3);
  let t = 0; // s
  let last: number | undefined; // ms, the previous frame's time
  let pausedNow = paused;
  let stopped = false;
  let told = false;
  const frame = (now: number) => {
    if (stopped) {
      return;
    }
    if (!pausedNow) {
      // The first frame has no frame before it: it runs at t = 0 with dt = 0.
      const dt = last === undefined ? 0 : Math.min((now - last) / 1000, 0.05) * speed;
      t += dt;
      tick.call(state, api, t, dt);
      if (!told) {
        told = true;
        context.drawn();
      }
    }
    last = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return {
    stop() {
      stopped = true;
    },
    pause(next) {
      pausedNow = next;
    },
  };
}
