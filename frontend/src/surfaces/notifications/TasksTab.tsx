import { textOf, type BackgroundTask } from './records';
import { CARD, TAB_TITLE } from './tab-looks';

const percent = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? Math.min(100, Math.max(0, value)) : 0;

/** The agent's background tasks, each with its status and progress. */
export function TasksTab({ tasks }: { tasks: readonly BackgroundTask[] }) {
  return (
    <div>
      <h2 className={`${TAB_TITLE} mb-5`}>Active Background Tasks</h2>
      {tasks.length === 0 ? (
        <p className="text-grey">No active tasks</p>
      ) : (
        <div className="grid grid-cols-1 gap-3 lg:grid-cols-2">
          {tasks.map((task, index) => {
            const progress = percent(task.progress);
            return (
              <div
                key={textOf(task.id) || index}
                data-testid="task-card"
                className={`${CARD} flex flex-col gap-2.5 p-4`}
              >
                <div className="flex justify-between gap-3">
                  <strong className="line-clamp-2 text-[14px]">{textOf(task.name)}</strong>
                  <span className="self-start rounded-full bg-[#E8F1FF] px-2 py-[3px] text-[11px] font-bold text-blue">
                    {textOf(task.status).toUpperCase()}
                  </span>
                </div>
                <span className="text-[12px] text-grey">{`${String(progress)}%`}</span>
                <div className="h-1.5 rounded-[3px] bg-[#E5E7EB]">
                  <div
                    className="h-full rounded-[3px] bg-blue"
                    // The task's own progress.
                    style={{ width: `${String(progress)}%` }}
                  />
                </div>
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
