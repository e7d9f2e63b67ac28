import { CalendarClock, Play } from 'lucide-react';
import { scheduleLabel, type LibraryEntry, type Recurring } from './library-model';

export interface SchedulesTabProps {
  graphs: readonly LibraryEntry[];
  recurring: readonly Recurring[];
  onRun: (graphId: string) => void;
}

/** The schedules tab: the saved workflows that run on a schedule, and other recurring work. */
export function SchedulesTab({ graphs, recurring, onRun }: SchedulesTabProps) {
  const scheduled = graphs.filter((entry) => entry.schedule !== null);
  return (
    <div className="flex flex-col gap-6">
      <section>
        <h3 className="m-0 mb-2 text-sm font-semibold text-ink">Scheduled workflows</h3>
        {scheduled.length === 0 ? (
          <p className="m-0 text-sm text-grey">
            No scheduled workflows. Set a workflow to run &quot;On a schedule&quot; in its When card
            — it runs automatically once saved.
          </p>
        ) : (
          <ul className="m-0 flex list-none flex-col gap-2 p-0">
            {scheduled.map((entry) => (
              <li
                key={entry.id}
                data-testid="scheduled-graph"
                className="flex items-center gap-3 rounded-lg bg-white/70 px-3 py-2 text-sm text-ink"
              >
                <CalendarClock size={15} className="shrink-0 text-blue" aria-hidden="true" />
                <span className="min-w-0 flex-1 truncate font-medium">{entry.name}</span>
                <span className="shrink-0 text-xs text-grey">{scheduleLabel(entry.schedule)}</span>
                <button
                  type="button"
                  onClick={() => {
                    onRun(entry.id);
                  }}
                  className="flex shrink-0 items-center gap-1 rounded-sm bg-blue px-3 py-1 text-xs font-semibold text-white"
                >
                  <Play size={12} aria-hidden="true" /> Run now
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
      {recurring.length > 0 && (
        <section>
          <h3 className="m-0 mb-2 text-sm font-semibold text-ink">Other recurring automations</h3>
          <ul className="m-0 flex list-none flex-col gap-1 p-0">
            {recurring.map((entry, index) => (
              <li
                key={index}
                data-testid="recurring-automation"
                className="flex items-center gap-3 rounded-lg bg-white/70 px-3 py-2 text-sm text-ink"
              >
                <span className="min-w-0 flex-1 truncate">{entry.id}</span>
                <span className="shrink-0 text-xs text-grey">
                  every {entry.intervalMinutes === null ? '?' : String(entry.intervalMinutes)}m
                </span>
              </li>
            ))}
          </ul>
        </section>
      )}
    </div>
  );
}
