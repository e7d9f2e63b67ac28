import { createStore } from './store';

/** True while the health check reports that the agent does not answer (the offline banner). */
export const agentOffline = createStore(false);

/** The rejection of work the agent was reported offline for. */
export class AgentOfflineError extends Error {
  constructor() {
    super('the agent is offline');
    this.name = 'AgentOfflineError';
  }
}

/**
 * Runs `work`, ending it at once with an AgentOfflineError (its signal aborted) when the
 * health check reports the agent offline before it settles, or already does: a request
 * to an agent known not to answer is not left to wait for its own deadline. An abort of
 * `signal` reaches the work too. Leaves no listener behind.
 */
export function whileAgentOnline<T>(
  signal: AbortSignal,
  work: (signal: AbortSignal) => Promise<T>,
): Promise<T> {
  const controller = new AbortController();
  const forward = () => {
    controller.abort(signal.reason);
  };
  signal.addEventListener('abort', forward, { once: true });
  let stop: () => void = () => undefined;
  const offline = new Promise<never>((_resolve, reject) => {
    const check = () => {
      if (!agentOffline.get()) return;
      const error = new AgentOfflineError();
      controller.abort(error);
      reject(error);
    };
    stop = agentOffline.subscribe(check);
    check();
  });
  return Promise.race([work(controller.signal), offline]).finally(() => {
    stop();
    signal.removeEventListener('abort', forward);
  });
}
