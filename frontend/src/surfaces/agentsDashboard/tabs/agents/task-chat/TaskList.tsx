import { Trash2 } from 'lucide-react';
import { clockText } from '../../../../../desktop/chat-bar/clock-text';
import { statusLook } from './run-status';
import type { TaskSession } from './task-thread';

export interface TaskListProps {
  tasks: readonly TaskSession[];
  openTask: string | undefined;
  onOpen: (id: string) => void;
  onDelete: (id: string) => void;
}

const SECOND_MS = 1000;

/** The agent's tasks: status dot, title, time of the last change and delete. */
export function TaskList({ tasks, openTask, onOpen, onDelete }: TaskListProps) {
  return (
    <ul data-testid="task-list" className="m-0 flex list-none flex-col gap-1 overflow-auto p-0">
      {tasks.map((task) => (
        <li
          key={task.id}
          data-task-id={task.id}
          aria-current={task.id === openTask ? 'true' : undefined}
          className={`group flex items-center gap-2 rounded-sm px-2 py-2 ${
            task.id === openTask ? 'bg-blue/10' : 'hover:bg-black/5'
          }`}
        >
          <button
            type="button"
            onClick={() => {
              onOpen(task.id);
            }}
            className="flex min-w-0 flex-1 cursor-pointer items-center gap-2 border-none bg-transparent p-0 text-left"
          >
            <span
              className={`h-2 w-2 shrink-0 rounded-full ${statusLook(task.status).dot}`}
              aria-label={statusLook(task.status).label}
            />
            <span className="flex min-w-0 flex-col">
              <span className="truncate text-sm text-ink">{task.title}</span>
              {task.updatedAt !== undefined && (
                <span className="text-[11px] text-grey">
                  {clockText(new Date(task.updatedAt * SECOND_MS))}
                </span>
              )}
            </span>
          </button>
          <button
            type="button"
            title="Delete Task"
            aria-label="Delete Task"
            onClick={() => {
              onDelete(task.id);
            }}
            className="cursor-pointer rounded-sm border-none bg-transparent p-1 text-grey hover:text-red"
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </li>
      ))}
    </ul>
  );
}
