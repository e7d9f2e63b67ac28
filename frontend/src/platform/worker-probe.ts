/**
 * Starts the echo worker as a module worker from the application's own
 * assets; it posts back every message it receives. Throws when the engine
 * refuses to create the worker.
 */
export function startEchoWorker(): Worker {
  return new Worker(new URL('../workers/echo.worker.ts', import.meta.url), { type: 'module' });
}
