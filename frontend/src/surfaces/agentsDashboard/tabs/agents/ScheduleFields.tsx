import type { ScheduleKind } from './agent-schedule';

export interface ScheduleFieldsProps {
  kind: ScheduleKind;
  dailyTime: string;
  customMinutes: string;
  onKind: (kind: ScheduleKind) => void;
  onDailyTime: (time: string) => void;
  onCustomMinutes: (minutes: string) => void;
}

const KINDS: readonly [ScheduleKind, string][] = [
  ['manual', 'Manual Trigger Only'],
  ['hourly', 'Run Hourly'],
  ['daily', 'Run Daily'],
  ['custom', 'Custom Interval'],
];

const NOTES: Record<ScheduleKind, string> = {
  manual: 'Runs only when you open its chat and ask it to do something.',
  hourly: 'The first run starts within a minute of saving, then repeats on this interval.',
  custom: 'The first run starts within a minute of saving, then repeats on this interval.',
  daily:
    "Runs once a day at this time. If you create it after today's time has passed, the first run is tomorrow.",
};

const isKind = (value: string): value is ScheduleKind => KINDS.some(([kind]) => kind === value);

/** When the agent runs: the kind, its time or interval, and what that means. */
export function ScheduleFields({
  kind,
  dailyTime,
  customMinutes,
  onKind,
  onDailyTime,
  onCustomMinutes,
}: ScheduleFieldsProps) {
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor="agent-schedule" className="text-[13px] font-semibold text-ink">
        Schedule
      </label>
      <div className="flex gap-2">
        <select
          id="agent-schedule"
          value={kind}
          onChange={(event) => {
            if (isKind(event.target.value)) onKind(event.target.value);
          }}
          className="flex-1 rounded-sm border border-black/15 bg-white px-3 py-2 text-sm text-ink"
        >
          {KINDS.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        {kind === 'daily' && (
          <input
            type="time"
            aria-label="Time of day"
            value={dailyTime}
            onChange={(event) => {
              onDailyTime(event.target.value);
            }}
            className="rounded-sm border border-black/15 bg-white px-3 py-2 text-sm"
          />
        )}
        {kind === 'custom' && (
          <input
            type="number"
            aria-label="Minutes"
            placeholder="Minutes"
            value={customMinutes}
            onChange={(event) => {
              onCustomMinutes(event.target.value);
            }}
            className="w-28 rounded-sm border border-black/15 bg-white px-3 py-2 text-sm"
          />
        )}
      </div>
      <p className="m-0 text-xs text-ink/60">{NOTES[kind]}</p>
    </div>
  );
}
