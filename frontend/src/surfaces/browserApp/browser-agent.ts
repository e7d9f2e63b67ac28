import { isPlainObject } from '../../lib/plain-object';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { browserCommands, type PageSnapshot } from './browser-commands';

// The browsing session with the agent, and the page waits of its steps.

/** Start and step wait on the agent's thinking, as a chat answer does. */
export const BROWSER_AGENT_LIMIT_MS = 180_000;
/** Ending a session only tells the agent; nobody waits for it long. */
export const BROWSER_END_LIMIT_MS = 10_000;

/** The agent's reply: its own fields, or {ok: false, error} when it could not be had. */
export type AgentReply = Readonly<Record<string, unknown>>;

const message = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * POSTs `body` (JSON) to the agent's `path`; the parsed reply when it is a
 * JSON object. A reply of another kind gives {ok: false, error: "Bad response
 * (HTTP status)"}, a failed or overdue request {ok: false, error: "Agent
 * unreachable: …"}. Never rejects.
 */
export async function postAgent(
  path: string,
  body: unknown = {},
  limitMs = BROWSER_AGENT_LIMIT_MS,
): Promise<AgentReply> {
  let response: Response;
  let text: string;
  try {
    ({ response, text } = await withTimeLimit(
      `the agent's answer to ${path}`,
      limitMs,
      async (signal) => {
        const answer = await apiFetch(`${baseUrl}${path}`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(body),
          signal,
        });
        return { response: answer, text: await answer.text() };
      },
    ));
  } catch (error) {
    return { ok: false, error: `Agent unreachable: ${message(error)}` };
  }
  try {
    const parsed: unknown = JSON.parse(text);
    if (isPlainObject(parsed)) return parsed;
  } catch {
    // Not JSON: the same answer as JSON of the wrong kind.
  }
  return { ok: false, error: `Bad response (HTTP ${String(response.status)})` };
}

const delay = (ms: number) =>
  new Promise<void>((resolve) => {
    setTimeout(resolve, ms);
  });

/** The first read waits this long, so a navigation just asked for has begun. */
export const FIRST_READ_DELAY_MS = 250;
/** Between reads of a page that is still loading. */
export const READ_INTERVAL_MS = 500;

/**
 * Reads the page until it is complete (and, given `previousUrl`, has left
 * it), at most `timeoutMs` after the first wait; the last good snapshot when
 * time is up, or null when there was none.
 */
export async function waitForPage(
  label: string,
  timeoutMs = 6_000,
  previousUrl?: string,
): Promise<PageSnapshot | null> {
  await delay(FIRST_READ_DELAY_MS);
  const start = Date.now();
  let last: PageSnapshot | null = null;
  while (Date.now() - start < timeoutMs) {
    const snapshot = await browserCommands.read(label);
    if (snapshot?.ok === true) {
      last = snapshot;
      const moved = previousUrl === undefined || snapshot.url !== previousUrl;
      if (snapshot.readyState === 'complete' && moved) return snapshot;
    }
    await delay(READ_INTERVAL_MS);
  }
  return last;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');
// The page script numbers the elements it lists; an id may come as a number or as text.
const idText = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) ? String(value) : text(value);

/** The activity line of an action. */
export function describeAction(action: Readonly<Record<string, unknown>>): string {
  const tool = text(action.tool);
  switch (tool) {
    case 'navigate':
      return `→ ${text(action.url)}`;
    case 'click':
      return `click ${idText(action.id) || `"${text(action.label)}"`}`;
    case 'fill':
      return `type "${text(action.value).slice(0, 40)}"${action.submit === true ? ' ⏎' : ''}`;
    case 'select':
      return `select "${text(action.value)}"`;
    case 'scroll':
      return `scroll ${text(action.direction) || 'down'}`;
    case 'media':
      return `media ${text(action.op) || 'play'}`;
    case 'back':
      return '← back';
    case 'forward':
      return 'forward →';
    case 'wait':
      return 'waiting for page…';
    case 'ask_user':
      return 'asking you…';
    default:
      return tool || '…';
  }
}
