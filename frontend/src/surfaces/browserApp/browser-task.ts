import { isPlainObject } from '../../lib/plain-object';
import { browserCommands, type PageSnapshot } from './browser-commands';
import {
  BROWSER_END_LIMIT_MS,
  describeAction,
  postAgent,
  waitForPage,
  type AgentReply,
} from './browser-agent';
import type { ConversationItem, PlanStage, StageStatus } from './conversation';
import { clarifiedTask, parseCard, type QuestionCard } from './question-card';

/** A task ends after this many steps, whatever the agent says. */
export const MAX_TASK_STEPS = 60;

/** What the loop needs of the app around it. */
export interface TaskDeps {
  /** The tab is still open. */
  tabOpen: (label: string) => boolean;
  addItem: (item: ConversationItem) => void;
  /** The latest plan item takes these stages (its title stays). */
  replaceStages: (stages: readonly PlanStage[]) => void;
  /** Shows the card and resolves with the answer, or null when the task stopped first. */
  ask: (card: QuestionCard) => Promise<string | null>;
  log: (line: string) => void;
  countStep: () => void;
  /** The stop flag: read once per step. */
  stopped: () => boolean;
  stop: () => void;
  /** The open session, so an app that goes away can end it. */
  session: { id: unknown };
  /** The task goes back into the field when the agent would not start it. */
  restoreTask: (task: string) => void;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const STATUSES = new Set<StageStatus>(['pending', 'running', 'done', 'failed']);

/** The stages of a reply: a list of objects with a text title; any other value is none. */
export function parseStages(value: unknown): PlanStage[] {
  if (!Array.isArray(value)) return [];
  return value.filter(isPlainObject).map((stage) => ({
    title: text(stage.title),
    status: STATUSES.has(stage.status as StageStatus) ? (stage.status as StageStatus) : 'pending',
  }));
}

const wait = (ms: number) =>
  new Promise<void>((resolve) => {
    setTimeout(resolve, ms);
  });

const PAGE_WAIT_MS: Readonly<Record<string, number>> = { scroll: 1_500 };
const PAGE_ACTIONS = new Set(['click', 'fill', 'select', 'scroll', 'key', 'back', 'forward']);

/** Ends the session without waiting; its answer is not read. */
export function endSession(session: { id: unknown }): void {
  if (session.id === undefined) return;
  void postAgent('/api/browser/end', { session_id: session.id }, BROWSER_END_LIMIT_MS);
  session.id = undefined;
}

async function startSession(task: string, deps: TaskDeps): Promise<AgentReply | null> {
  let start = await postAgent('/api/browser/start', { task });
  const card = start.ok === true ? parseCard(start.ask) : null;
  if (card) {
    const answer = await deps.ask(card);
    if (answer === null || deps.stopped()) {
      deps.addItem({ kind: 'answer', text: 'Stopped.' });
      return null;
    }
    start = await postAgent('/api/browser/start', { task: clarifiedTask(task, answer) });
  }
  return start;
}

/**
 * One action of the agent carried out in the tab; resolves with the next
 * observation and, after a question, the user's answer.
 */
async function carryOut(
  label: string,
  action: Readonly<Record<string, unknown>>,
  previous: PageSnapshot | null,
  deps: TaskDeps,
): Promise<{ observation: PageSnapshot | null; answer?: string }> {
  const tool = text(action.tool);
  if (tool === 'ask_user') {
    const answer = await deps.ask(parseCard(action.card) ?? { title: '', questions: [] });
    if (answer === null) deps.stop();
    const observation = await waitForPage(label, 3_000);
    return answer === null ? { observation } : { observation, answer };
  }
  if (tool === 'navigate') {
    await browserCommands.navigate(label, text(action.url));
    return { observation: await waitForPage(label, 8_000, text(previous?.url)) };
  }
  if (tool === 'wait') {
    if (action.instant === true) return { observation: previous };
    await wait(1_500);
    return { observation: await waitForPage(label, 4_000) };
  }
  if (tool === 'media') {
    await browserCommands.action(label, action);
    await wait(1_400);
    return { observation: await browserCommands.read(label) };
  }
  if (PAGE_ACTIONS.has(tool)) {
    await browserCommands.action(label, action);
    return { observation: await waitForPage(label, PAGE_WAIT_MS[tool] ?? 6_000) };
  }
  await wait(400);
  return { observation: await browserCommands.read(label) };
}

/**
 * Runs one browsing task in the tab `label`, step by step, until the agent is
 * done, the user stops it, its tab closes, something fails or the step limit
 * is reached. Never rejects; always ends the session it opened.
 */
export async function runTask(task: string, label: string, deps: TaskDeps): Promise<void> {
  try {
    const start = await startSession(task, deps);
    if (!start) return;
    if (start.ok !== true) {
      deps.addItem({ kind: 'error', text: text(start.error) || 'Could not start.' });
      deps.restoreTask(task);
      return;
    }
    deps.session.id = start.session_id;
    const stages = parseStages(start.stages);
    if (stages.length > 1) {
      deps.addItem({ kind: 'plan', title: text(start.title) || 'Plan', stages });
    }
    let observation = await browserCommands.read(label);
    let userAnswer: string | undefined;
    for (let step = 0; step < MAX_TASK_STEPS; step++) {
      if (deps.stopped()) {
        deps.addItem({ kind: 'answer', text: 'Stopped.' });
        return;
      }
      if (!deps.tabOpen(label)) {
        deps.addItem({ kind: 'answer', text: 'Stopped — the tab I was working in was closed.' });
        return;
      }
      const reply = await postAgent('/api/browser/step', {
        session_id: deps.session.id,
        observation,
        ...(userAnswer !== undefined && { user_answer: userAnswer }),
      });
      userAnswer = undefined;
      deps.countStep();
      if (reply.ok !== true) {
        deps.addItem({ kind: 'error', text: text(reply.error) || 'Step failed.' });
        return;
      }
      const replaced = parseStages(reply.stages);
      if (replaced.length > 0) deps.replaceStages(replaced);
      const thought = text(reply.thought);
      if (thought !== '' && thought !== '(reformatting)') deps.log(thought);
      if (text(reply.note) !== '') deps.log(`📝 ${text(reply.note)}`);
      if (reply.done === true) {
        deps.addItem({ kind: 'answer', text: text(reply.message) || 'Done.' });
        return;
      }
      if (text(reply.message) !== '') deps.addItem({ kind: 'answer', text: text(reply.message) });
      const action = isPlainObject(reply.action) ? reply.action : {};
      if (!(action.tool === 'wait' && action.instant === true)) deps.log(describeAction(action));
      const next = await carryOut(label, action, observation, deps);
      observation = next.observation;
      userAnswer = next.answer;
    }
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    deps.addItem({ kind: 'error', text: `Browser task failed: ${message}` });
  } finally {
    endSession(deps.session);
  }
}
