import { Plus } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { isPlainObject } from '../../../../../lib/plain-object';
import { getStateClient } from '../../../../../platform/state-client';
import { CloseButton } from '../../../../../ui/CloseButton';
import { Dialog } from '../../../../../ui/Dialog';
import { usePoll } from '../../../../../ui/usePoll';
import type { SpecializedAgent } from '../specialized-agent';
import { ApprovalBox } from './ApprovalBox';
import { isLive } from './run-status';
import { TaskConversation } from './TaskConversation';
import { TaskInput } from './TaskInput';
import { TaskList } from './TaskList';
import { TaskStatusBar } from './TaskStatusBar';
import {
  cancelTask,
  decide,
  deleteTask,
  loadTask,
  loadTasks,
  sendToTask,
  startRun,
} from './task-requests';
import { TASK_REQUEST_LIMIT_MS } from '../../../agents-api';
import type { PlanStage, TaskMessage, TaskSession, TaskThread } from './task-thread';

export interface AgentTaskChatProps {
  agent: SpecializedAgent;
  onClose: () => void;
  /** The task to open first, when one was just started. */
  initialThreadId: string | undefined;
}

/** While a run is under way, the task and the list are read again this often. */
const LIVE_POLL_MS = 3_000;
// What no open thread shows, the same each time, so that the conversation is not drawn again.
const NO_MESSAGES: readonly TaskMessage[] = [];
const NO_STAGES: readonly PlanStage[] = [];

/** A thread_update's task, when the payload names one as text. */
function updatedThread(payload: unknown): string | undefined {
  return isPlainObject(payload) && typeof payload.thread_id === 'string'
    ? payload.thread_id
    : undefined;
}

/**
 * One agent's tasks and the open task's run: its status, plan, conversation
 * and pending approval, followed through `thread_update` and, while the run is
 * under way, a 3 s poll.
 */
export function AgentTaskChat({ agent, onClose, initialThreadId }: AgentTaskChatProps) {
  const [tasks, setTasks] = useState<TaskSession[]>([]);
  const [openTask, setOpenTask] = useState<string | undefined>(initialThreadId);
  const [thread, setThread] = useState<TaskThread | null>(null);
  const [input, setInput] = useState('');
  const [sending, setSending] = useState(false);
  const [approving, setApproving] = useState(false);
  const [reason, setReason] = useState('');
  // What is open now, for replies that arrive after the user moved on.
  const shown = useRef(openTask);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const reloadTasks = useCallback(
    () =>
      loadTasks(agent.id).then(
        (loaded) => {
          if (live.current) setTasks(loaded);
        },
        (error: unknown) => {
          console.error('Error fetching tasks:', error);
        },
      ),
    [agent.id],
  );
  const reloadTask = useCallback(
    (task: string) =>
      loadTask(agent.id, task).then(
        (loaded) => {
          if (live.current && shown.current === task) setThread(loaded);
        },
        (error: unknown) => {
          console.error('Error fetching task:', error);
        },
      ),
    [agent.id],
  );

  const open = (task: string | undefined) => {
    shown.current = task;
    setOpenTask(task);
    setThread(null);
  };

  useEffect(() => {
    void reloadTasks();
  }, [reloadTasks]);

  useEffect(() => {
    if (openTask === undefined) return;
    void reloadTask(openTask);
    return getStateClient().onEvent((event) => {
      if (event.type === 'thread_update' && updatedThread(event.payload) === openTask) {
        void reloadTask(openTask);
      }
    });
  }, [openTask, reloadTask]);

  usePoll({
    enabled: openTask !== undefined && isLive(thread?.status),
    what: 'the running task',
    intervalMs: LIVE_POLL_MS,
    deadlineMs: TASK_REQUEST_LIMIT_MS,
    immediate: false,
    run: async () => {
      if (openTask !== undefined) await Promise.all([reloadTask(openTask), reloadTasks()]);
    },
  });

  const send = async () => {
    const text = input.trim();
    if (text === '' || sending) return;
    setInput('');
    setSending(true);
    try {
      if (openTask !== undefined) {
        await sendToTask(agent.id, openTask, text);
      } else {
        const started = await startRun(agent.id, text);
        if (live.current) open(started);
        void reloadTasks();
      }
    } catch (error) {
      console.error('Error sending the message:', error);
      // The text is not lost with the request: it comes back unless something new was typed.
      if (live.current) setInput((now) => (now === '' ? text : now));
    } finally {
      if (live.current) setSending(false);
    }
  };

  const decideNow = async (approve: boolean) => {
    if (openTask === undefined || approving) return;
    setApproving(true);
    try {
      const agreed = await decide(
        agent.id,
        openTask,
        approve ? { approve } : { approve, reason: reason.trim() },
      );
      if (agreed && live.current) setReason('');
    } catch (error) {
      console.error('Error answering the approval:', error);
    }
    await Promise.all([reloadTask(openTask), reloadTasks()]);
    if (live.current) setApproving(false);
  };

  const remove = async (task: string) => {
    try {
      if (!(await deleteTask(agent.id, task))) return;
    } catch (error) {
      console.error('Error deleting task:', error);
      return;
    }
    if (shown.current === task) open(undefined);
    void reloadTasks();
  };

  const status = thread?.status;
  const pending = status === 'awaiting_approval' ? thread?.pendingApproval : undefined;
  return (
    <Dialog
      open
      onClose={onClose}
      label={`${agent.name} tasks`}
      className="flex h-[85vh] w-[90vw] max-w-[1200px] overflow-hidden rounded-lg bg-white shadow-xl"
    >
      <div
        data-testid="agent-task-chat"
        data-agent-id={agent.id}
        data-thread-id={openTask ?? ''}
        className="flex h-full w-full"
      >
        <aside className="flex w-[280px] shrink-0 flex-col gap-3 border-r border-black/10 bg-surface-grey p-3">
          <header className="flex items-center gap-2">
            <CloseButton onClose={onClose} />
            <h2 className="m-0 truncate text-base font-bold text-ink">{agent.name}</h2>
          </header>
          <button
            type="button"
            onClick={() => {
              open(undefined);
            }}
            className="flex cursor-pointer items-center justify-center gap-1.5 rounded-sm border-none bg-blue py-2 text-sm font-semibold text-white"
          >
            <Plus size={14} aria-hidden="true" />
            New Task
          </button>
          <TaskList
            tasks={tasks}
            openTask={openTask}
            onOpen={open}
            onDelete={(task) => void remove(task)}
          />
        </aside>
        <div className="flex min-w-0 flex-1 flex-col">
          {openTask !== undefined && status !== undefined && status !== '' && (
            <TaskStatusBar
              status={status}
              iteration={thread?.iteration}
              onStop={() => {
                cancelTask(agent.id, openTask).catch((error: unknown) => {
                  console.error('Error stopping the task:', error);
                });
              }}
            />
          )}
          <TaskConversation
            agentName={agent.name}
            messages={thread?.messages ?? NO_MESSAGES}
            plan={thread?.plan ?? NO_STAGES}
          />
          {pending && (
            <ApprovalBox
              agentName={agent.name}
              toolName={pending.toolName}
              preview={pending.preview}
              reason={reason}
              busy={approving}
              onReason={setReason}
              onApprove={() => void decideNow(true)}
              onReject={() => void decideNow(false)}
            />
          )}
          <TaskInput
            value={input}
            sending={sending}
            onChange={setInput}
            onSend={() => void send()}
          />
        </div>
      </div>
    </Dialog>
  );
}
