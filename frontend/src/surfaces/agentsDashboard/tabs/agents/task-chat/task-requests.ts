import { agentPath } from '../../../../../lib/agent-path';
import { agentRequest, replyObject, TASK_REQUEST_LIMIT_MS } from '../../../agents-api';
import { readSessions, readThread, type TaskSession, type TaskThread } from './task-thread';

const agentAt = (agent: string, ...rest: string[]) =>
  agentPath('/api/specialized-agents', agent, ...rest);

async function call(
  what: string,
  path: string,
  init: { method?: string; body?: unknown } = {},
): Promise<{ ok: boolean; body: Record<string, unknown> }> {
  const response = await agentRequest(what, path, init, TASK_REQUEST_LIMIT_MS);
  return { ok: response.ok, body: await replyObject(response) };
}

const refused = (what: string) => new Error(`${what} was refused`);

/** GET the agent's tasks. Rejects when the request fails or is refused. */
export async function loadTasks(agent: string): Promise<TaskSession[]> {
  const reply = await call('the task list', agentAt(agent, 'history'));
  if (!reply.ok) throw refused('the task list');
  return readSessions(reply.body);
}

/** GET one task's thread. Rejects when the request fails or is refused. */
export async function loadTask(agent: string, task: string): Promise<TaskThread> {
  const reply = await call('the task', agentAt(agent, 'history', task));
  if (!reply.ok) throw refused('the task');
  return readThread(reply.body);
}

/** Starts a run; resolves with its task id, or rejects when it was refused or named none. */
export async function startRun(agent: string, message: string): Promise<string> {
  const reply = await call('starting the run', agentAt(agent, 'run'), {
    method: 'POST',
    body: { message },
  });
  const thread = reply.body.thread_id;
  if (!reply.ok || (typeof thread !== 'string' && typeof thread !== 'number') || thread === '') {
    throw refused('the run');
  }
  return String(thread);
}

/** Adds a message to an open task. Rejects when it was refused or failed. */
export async function sendToTask(agent: string, task: string, message: string): Promise<void> {
  const reply = await call('the message', agentAt(agent, 'chat', task), {
    method: 'POST',
    body: { message },
  });
  if (!reply.ok) throw refused('the message');
}

/** Asks the run to stop. Rejects when it was refused or failed. */
export async function cancelTask(agent: string, task: string): Promise<void> {
  const reply = await call('stopping the task', agentAt(agent, 'history', task, 'cancel'), {
    method: 'POST',
  });
  if (!reply.ok) throw refused('stopping the task');
}

/** Approves the pending tool call, or rejects it with `reason`; resolves with whether the agent agreed. */
export async function decide(
  agent: string,
  task: string,
  decision: { approve: true } | { approve: false; reason: string },
): Promise<boolean> {
  const reply = decision.approve
    ? await call('the approval', agentAt(agent, 'history', task, 'approve'), {
        method: 'POST',
        body: {},
      })
    : await call('the rejection', agentAt(agent, 'history', task, 'reject'), {
        method: 'POST',
        body: { reason: decision.reason },
      });
  return reply.ok;
}

/** DELETEs a task; resolves with whether the agent did. */
export async function deleteTask(agent: string, task: string): Promise<boolean> {
  return (await call('deleting the task', agentAt(agent, 'history', task), { method: 'DELETE' }))
    .ok;
}
