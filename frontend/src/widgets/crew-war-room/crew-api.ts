import { agentPath } from '../../lib/agent-path';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { FALLBACK_CREW, crewFromReply, sessionIdFromReply, type CrewMember } from './crew-model';

/** The agent thinks before it proposes a crew or starts a session: a language model's time. */
export const CREW_REQUEST_LIMIT_MS = 180_000;
/** Stopping is only a request; the session's end comes as an event. */
export const STOP_LIMIT_MS = 10_000;

async function postJson(what: string, ms: number, path: string, body?: unknown): Promise<unknown> {
  return withTimeLimit(what, ms, async (signal) => {
    const init: RequestInit = { method: 'POST', signal };
    if (body !== undefined) {
      init.headers = { 'Content-Type': 'application/json' };
      init.body = JSON.stringify(body);
    }
    const response = await apiFetch(path, init);
    if (!response.ok) throw new Error(`${what} answered ${response.status}`);
    return (await response.json()) as unknown;
  });
}

/** The crew the agent proposes for `goal`, or the fallback crew when it cannot be asked. */
export async function assembleCrew(goal: string): Promise<CrewMember[]> {
  try {
    const reply = await postJson(
      'assembling the crew',
      CREW_REQUEST_LIMIT_MS,
      `${baseUrl}/api/crew/assemble`,
      {
        goal,
      },
    );
    return crewFromReply(reply);
  } catch {
    return FALLBACK_CREW.map((member) => ({ ...member }));
  }
}

/**
 * Starts a session: resolves with its id (null when the reply names none), or
 * with undefined when the run failed, so the caller stays where it is.
 */
export async function runCrew(
  goal: string,
  crew: readonly CrewMember[],
): Promise<string | null | undefined> {
  try {
    const reply = await postJson(
      'starting the crew',
      CREW_REQUEST_LIMIT_MS,
      `${baseUrl}/api/crew/run`,
      {
        goal,
        crew,
      },
    );
    return sessionIdFromReply(reply);
  } catch {
    return undefined;
  }
}

/** Asks the agent to stop the session; a failure changes nothing. */
export async function stopCrew(sessionId: string): Promise<void> {
  try {
    await withTimeLimit('stopping the crew', STOP_LIMIT_MS, (signal) =>
      apiFetch(agentPath(`${baseUrl}/api/crew`, sessionId, 'stop'), { method: 'POST', signal }),
    );
  } catch {
    // The session goes on; the user may press Stop again.
  }
}
