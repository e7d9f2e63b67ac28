import { isPlainObject } from '../../../../../lib/plain-object';

/** One task of an agent in the list. */
export interface TaskSession {
  id: string;
  title: string;
  status: string;
  /** Unix time in seconds, or none. */
  updatedAt: number | undefined;
}

export interface TaskMessage {
  role: string;
  /** The text, or none when the agent sent something else. */
  content: string | undefined;
  hasToolCalls: boolean;
}

export interface PlanStage {
  title: string;
  status: string;
  note: string;
  goal: string;
}

export interface PendingApproval {
  toolName: string;
  preview: string;
}

/** One task's thread as the chat shows it. */
export interface TaskThread {
  messages: TaskMessage[];
  status: string | undefined;
  plan: PlanStage[];
  iteration: number | undefined;
  pendingApproval: PendingApproval | undefined;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const objects = (value: unknown) => (Array.isArray(value) ? value.filter(isPlainObject) : []);

/** The `sessions` of the list reply; tasks without a text or number id cannot be opened and are left out. */
export function readSessions(body: Record<string, unknown>): TaskSession[] {
  return objects(body.sessions).flatMap((session) => {
    const id = session.session_id;
    if ((typeof id !== 'string' || id === '') && typeof id !== 'number') return [];
    const updated = session.updated_at;
    return [
      {
        id: String(id),
        title: text(session.title),
        status: text(session.status),
        updatedAt: typeof updated === 'number' && Number.isFinite(updated) ? updated : undefined,
      },
    ];
  });
}

/** A thread reply; lists of the wrong type read as empty, an approval without a tool as none. */
export function readThread(body: Record<string, unknown>): TaskThread {
  const pending = body.pending_approval;
  const iteration = body.iteration;
  return {
    messages: objects(body.messages).map((m) => ({
      role: text(m.role),
      content: typeof m.content === 'string' ? m.content : undefined,
      hasToolCalls: Array.isArray(m.tool_calls) && m.tool_calls.length > 0,
    })),
    status: typeof body.status === 'string' ? body.status : undefined,
    plan: objects(body.plan).map((stage) => ({
      title: text(stage.title),
      status: text(stage.status),
      note: text(stage.note),
      goal: text(stage.goal),
    })),
    iteration: typeof iteration === 'number' && Number.isFinite(iteration) ? iteration : undefined,
    pendingApproval:
      isPlainObject(pending) && typeof pending.tool_name === 'string'
        ? { toolName: pending.tool_name, preview: text(pending.preview) }
        : undefined,
  };
}

/** What one shown message is: a user or assistant text, or the running tools of the last turn. */
export type ShownMessage =
  { kind: 'user' | 'assistant'; text: string; index: number } | { kind: 'tools'; index: number };

/**
 * The conversation as shown: system and tool messages left out; an assistant
 * turn of tool calls alone shows as running tools when it is the last, and
 * not at all before.
 */
export function shownMessages(messages: readonly TaskMessage[]): ShownMessage[] {
  const kept = messages
    .map((message, index) => ({ message, index }))
    .filter(({ message }) => message.role !== 'system' && message.role !== 'tool');
  return kept.flatMap(({ message, index }, position): ShownMessage[] => {
    const toolsOnly = message.role === 'assistant' && !message.content && message.hasToolCalls;
    if (toolsOnly) return position === kept.length - 1 ? [{ kind: 'tools', index }] : [];
    return [
      { kind: message.role === 'user' ? 'user' : 'assistant', text: message.content ?? '', index },
    ];
  });
}

/** The input after attaching `paths`: its text, a line break when it had one, and the paths. */
export function withAttachedPaths(input: string, paths: readonly string[]): string {
  if (paths.length === 0) return input;
  const line = `Use these file(s): ${paths.join(' , ')}`;
  return input === '' ? line : `${input}\n${line}`;
}

/** "{done}/{total} stages done". */
export const planProgress = (plan: readonly PlanStage[]) =>
  `${String(plan.filter((stage) => stage.status === 'done').length)}/${String(plan.length)} stages done`;
