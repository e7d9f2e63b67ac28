/**
 * Sends a slider's levels so that the device ends on the last one chosen.
 * The native side runs two sets side by side in no set order, so at most one
 * set is in flight: a level chosen meanwhile waits, a newer one replaces it,
 * and the waiting level goes out once the previous set settles. When every
 * set settles before the next change, each change is sent as it comes.
 * `send` must settle (the device call has a deadline and never rejects).
 */
export function latestLevelSender(send: (level: number) => Promise<unknown>) {
  let inFlight = false;
  let waiting: number | null = null;
  const fire = (level: number) => {
    inFlight = true;
    void send(level).finally(() => {
      inFlight = false;
      if (waiting !== null) {
        const next = waiting;
        waiting = null;
        fire(next);
      }
    });
  };
  return (level: number) => {
    if (inFlight) waiting = level;
    else fire(level);
  };
}
