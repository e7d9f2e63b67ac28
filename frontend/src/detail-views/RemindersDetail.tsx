import { CheckCircle2, Circle, CircleCheck, Plus, Trash2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { DetailViewProps } from '../desktop/detail-registry';
import { DetailFrame } from './DetailFrame';
import { loadTasks, newTask, type ReminderTask, TaskSaver } from './reminder-tasks';

const text = (value: unknown, fallback: string) =>
  typeof value === 'string' && value !== '' ? value : fallback;

/** The reminders the agent keeps: add, tick off and delete, each saved whole. */
export default function RemindersDetail({ props, onClose }: DetailViewProps) {
  const [tasks, setTasks] = useState<readonly ReminderTask[]>([]);
  const [loading, setLoading] = useState(true);
  const [draft, setDraft] = useState('');
  const saver = useRef(new TaskSaver());

  useEffect(() => {
    const controller = new AbortController();
    void loadTasks(controller.signal).then((loaded) => {
      if (controller.signal.aborted) return;
      setTasks(loaded);
      setLoading(false);
    });
    return () => {
      controller.abort();
    };
  }, []);

  const save = (next: readonly ReminderTask[]) => {
    setTasks(next);
    void saver.current.save(next);
  };
  const submit = () => {
    const trimmed = draft.trim();
    if (!trimmed) return;
    save([...tasks, newTask(trimmed)]);
    setDraft('');
  };

  return (
    <DetailFrame
      onClose={onClose}
      label="Reminders"
      cardClassName="flex h-[600px] w-[480px] flex-col bg-white p-8"
    >
      <h2 className="m-0 text-2xl font-bold text-ink">{text(props.title, 'Reminders')}</h2>
      <p className="m-0 mt-1 text-sm text-black/50">{text(props.subtitle, 'Stay on track')}</p>
      <div className="mt-4 min-h-0 flex-1 overflow-y-auto">
        {loading ? (
          <p className="text-sm text-black/50">Loading...</p>
        ) : tasks.length === 0 ? (
          <div className="flex h-full flex-col items-center justify-center gap-2 text-black/40">
            <CircleCheck size={36} aria-hidden />
            <span className="text-sm">All caught up!</span>
          </div>
        ) : (
          <ul className="m-0 flex list-none flex-col gap-1 p-0">
            {tasks.map((task) => (
              <li
                key={task.id}
                className="group flex items-center gap-3 rounded-md p-2 hover:bg-black/3"
                data-testid="reminder"
              >
                <button
                  type="button"
                  aria-label={task.completed ? 'Mark not done' : 'Mark done'}
                  className="cursor-pointer border-none bg-transparent p-0 text-blue"
                  onClick={() => {
                    save(
                      tasks.map((t) => (t.id === task.id ? { ...t, completed: !t.completed } : t)),
                    );
                  }}
                >
                  {task.completed ? <CheckCircle2 size={20} /> : <Circle size={20} />}
                </button>
                <span
                  className={`flex-1 text-sm ${task.completed ? 'text-black/40 line-through' : 'text-ink'}`}
                >
                  {task.text}
                </span>
                <button
                  type="button"
                  aria-label="Delete"
                  className="cursor-pointer border-none bg-transparent p-0 text-red opacity-0 group-hover:opacity-100 focus:opacity-100"
                  onClick={() => {
                    save(tasks.filter((t) => t.id !== task.id));
                  }}
                >
                  <Trash2 size={16} />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
      <form
        className="mt-3 flex items-center gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          submit();
        }}
      >
        <input
          aria-label="New reminder"
          placeholder="New reminder..."
          value={draft}
          onChange={(event) => {
            setDraft(event.target.value);
          }}
          className="flex-1 rounded-full border border-black/15 px-4 py-2 text-sm text-ink outline-none focus:border-blue"
        />
        <button
          type="submit"
          aria-label="Add"
          disabled={!draft.trim()}
          className="flex h-9 w-9 cursor-pointer items-center justify-center rounded-full border-none bg-blue text-white disabled:cursor-default disabled:opacity-40"
        >
          <Plus size={18} />
        </button>
      </form>
    </DetailFrame>
  );
}
