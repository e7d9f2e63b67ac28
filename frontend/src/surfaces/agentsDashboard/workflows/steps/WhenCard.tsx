import { Zap } from 'lucide-react';
import {
  TRIGGER_CHOICES,
  chooseTrigger,
  intervalFromText,
  scheduleMode,
  setScheduleMode,
} from './steps-logic';

export interface WhenCardProps {
  data: Readonly<Record<string, unknown>>;
  onChange: (data: Record<string, unknown>) => void;
}

const CHOICE = 'rounded-full border px-3 py-1.5 text-xs font-semibold';
const FIELD =
  'rounded-sm border border-black/15 bg-white px-2 py-1.5 text-sm text-ink outline-none focus:border-blue';

/**
 * The trigger as three choices. A trigger of another type (a webhook, set in the canvas) shows
 * with none highlighted and is kept as it is until one is picked.
 */
export function WhenCard({ data, onChange }: WhenCardProps) {
  const type = data.trigger_type;
  const mode = scheduleMode(data);
  return (
    <section
      data-testid="steps-when"
      data-trigger-type={typeof type === 'string' ? type : ''}
      className="flex flex-col gap-3 rounded-md border border-black/10 bg-white p-4 shadow-sm"
    >
      <h3 className="flex items-center gap-2 text-sm font-bold text-ink">
        <Zap size={16} className="text-orange" aria-hidden="true" /> When
      </h3>
      <div className="flex flex-wrap gap-2">
        {TRIGGER_CHOICES.map((choice) => {
          const on = type === choice.type;
          return (
            <button
              key={choice.type}
              type="button"
              aria-pressed={on}
              onClick={() => {
                onChange(chooseTrigger(data, choice.type));
              }}
              className={`${CHOICE} ${on ? 'border-orange bg-orange text-white' : 'border-black/15 bg-white text-ink'}`}
            >
              {choice.text}
            </button>
          );
        })}
      </div>
      {type === 'schedule' && (
        <div className="flex flex-col gap-2">
          <div className="flex items-center gap-2 text-sm text-ink">
            <select
              aria-label="Schedule"
              value={mode}
              onChange={(event) => {
                onChange(
                  setScheduleMode(data, event.target.value === 'daily' ? 'daily' : 'interval'),
                );
              }}
              className={FIELD}
            >
              <option value="daily">Every day at</option>
              <option value="interval">Every</option>
            </select>
            {mode === 'daily' ? (
              <input
                type="time"
                aria-label="Time"
                value={
                  typeof data.daily_time === 'string' && data.daily_time ? data.daily_time : '09:00'
                }
                onChange={(event) => {
                  onChange({ ...data, daily_time: event.target.value });
                }}
                className={FIELD}
              />
            ) : (
              <>
                <input
                  type="number"
                  min={1}
                  aria-label="Minutes"
                  value={typeof data.interval_minutes === 'number' ? data.interval_minutes : 60}
                  onChange={(event) => {
                    onChange({ ...data, interval_minutes: intervalFromText(event.target.value) });
                  }}
                  className={`${FIELD} w-20`}
                />
                minutes
              </>
            )}
          </div>
          <p className="text-xs text-grey">Runs automatically once saved.</p>
        </div>
      )}
      {type === 'event' && (
        <input
          aria-label="Event name"
          placeholder="Event name, e.g. email_received"
          value={typeof data.event_name === 'string' ? data.event_name : ''}
          onChange={(event) => {
            onChange({ ...data, event_name: event.target.value });
          }}
          className={FIELD}
        />
      )}
    </section>
  );
}
