/**
 * The longest step one frame may advance a simulation by (before the view's speed): after a
 * stall (a hidden tab, a busy machine) the scene goes on where it was instead of jumping.
 */
export const MAX_STEP_SECONDS = 0.05;

/**
 * The clock of one mover, at 0 when the mover appears. Each frame that is not paused advances
 * it by min(frame time, 0.05 s) × the view's speed, so speed 0 holds it still.
 */
export class ViewClock {
  /** Simulation seconds so far. */
  t = 0;

  /** Advances by one frame of `frameSeconds` and gives the step taken (0 while paused). */
  step(frameSeconds: number, paused: boolean, speed: number): number {
    if (paused) {
      return 0;
    }
    const frame = Number.isFinite(frameSeconds) && frameSeconds > 0 ? frameSeconds : 0;
    const dt = Math.min(frame, MAX_STEP_SECONDS) * (Number.isFinite(speed) ? speed : 1);
    this.t += dt;
    return dt;
  }
}
