import { agentPath } from '../lib/agent-path';
import { isPlainObject } from '../lib/plain-object';
import { withTimeLimit } from '../lib/time-limit';
import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';
import { getStateClient, type AgentEvent } from '../platform/state-client';

/** A card's concept: the summary the agent writes of its content. */
export interface Concept {
  title: string;
  body: string;
}

/** The first ask soon after opening: the summary is often ready by then. */
const FIRST_ASK_MS = 300;
/** Between the end of one miss and the next ask. */
const NEXT_ASK_MS = 4000;
/** The poll gives up after this many asks; the default texts stay. */
export const MAX_ASKS = 16;
/** One ask may take this long before it counts as a miss. */
const ASK_DEADLINE_MS = 10_000;

const text = (value: unknown) => (typeof value === 'string' ? value : '');

function conceptOf(reply: unknown): Concept | null {
  if (!isPlainObject(reply) || typeof reply.heading !== 'string') return null;
  return { title: reply.heading, body: text(reply.body) };
}

/** Asks the agent for the summary of `hash` once; null while it is not written. */
async function askSummary(hash: string, signal: AbortSignal): Promise<Concept | null> {
  const response = await apiFetch(agentPath(`${baseUrl}/api/summaries`, hash), { signal });
  if (!response.ok) return null;
  const reply: unknown = await response.json();
  return isPlainObject(reply) && reply.found === true ? conceptOf(reply) : null;
}

/**
 * Follows the summary of `hash` until it is found: asks the agent after
 * 300 ms, then 4 s after each miss, at most 16 times, and listens for
 * `summary_ready` meanwhile. Returns the stop function.
 */
export function followConcept(
  hash: string,
  onConcept: (concept: Concept) => void,
  subscribe: (listener: (event: AgentEvent) => void) => () => void = (listener) =>
    getStateClient().onEvent(listener),
): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let asks = 0;
  const ask = () => {
    asks++;
    withTimeLimit(`the summary of ${hash}`, ASK_DEADLINE_MS, (signal) => askSummary(hash, signal))
      .catch(() => null)
      .then((concept) => {
        if (stopped) return;
        if (concept) {
          onConcept(concept);
          return;
        }
        if (asks < MAX_ASKS) timer = setTimeout(ask, NEXT_ASK_MS);
      })
      .catch((error: unknown) => {
        console.error('[CardDetail] the concept could not be shown', error);
      });
  };
  timer = setTimeout(ask, FIRST_ASK_MS);
  const unsubscribe = subscribe((event) => {
    if (stopped || event.type !== 'summary_ready' || !isPlainObject(event.payload)) return;
    if (event.payload.content_hash !== hash) return;
    const concept = conceptOf(event.payload);
    if (concept) onConcept(concept);
  });
  return () => {
    stopped = true;
    clearTimeout(timer);
    unsubscribe();
  };
}
