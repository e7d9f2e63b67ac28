import { textOf, type BackgroundTask } from './records';

const percent = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? Math.min(100, Math.max(0, value)) : 0;

/** The agent's background tasks, each with its status and progress. */
export function TasksTab({ tasks }: { tasks: readonly BackgroundTask[] }) {
  return (
    <div>
      <h2 style={{ margin: '0 0 20px', fontSize: 22, color: '#1D1D1F' }}>
        Active Background Tasks
      </h2>
      {tasks.length === 0 ? (
        <p style={{ color: '#8E8E93' }}>No active tasks</p>
      ) : (
        <div className="grid grid-cols-1 lg:grid-cols-2" style={{ gap: 12 }}>
          {tasks.map((task, index) => {
            const progress = percent(task.progress);
            return (
              <div
                key={textOf(task.id) || index}
                data-testid="task-card"
                style={{
                  background: '#fff',
                  borderRadius: 16,
                  padding: 16,
                  boxShadow: '0 1px 3px rgba(0,0,0,0.06)',
                  display: 'flex',
                  flexDirection: 'column',
                  gap: 10,
                }}
              >
                <div style={{ display: 'flex', justifyContent: 'space-between', gap: 12 }}>
                  <strong className="line-clamp-2" style={{ fontSize: 14 }}>
                    {textOf(task.name)}
                  </strong>
                  <span
                    style={{
                      fontSize: 11,
                      fontWeight: 700,
                      padding: '3px 8px',
                      borderRadius: 999,
                      background: '#E8F1FF',
                      color: '#007AFF',
                      alignSelf: 'flex-start',
                    }}
                  >
                    {textOf(task.status).toUpperCase()}
                  </span>
                </div>
                <span style={{ fontSize: 12, color: '#8E8E93' }}>{`${String(progress)}%`}</span>
                <div style={{ height: 6, borderRadius: 3, background: '#E5E7EB' }}>
                  <div
                    style={{
                      width: `${String(progress)}%`,
                      height: '100%',
                      borderRadius: 3,
                      background: '#007AFF',
                    }}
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
