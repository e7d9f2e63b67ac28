/** How an agent is started: on request only, every hour, once a day, or every so many minutes. */
export type ScheduleKind = 'manual' | 'hourly' | 'daily' | 'custom';

export const DEFAULT_DAILY_TIME = '09:00';
export const DEFAULT_CUSTOM_MINUTES = '60';

/** The card's words for a schedule text. */
export function scheduleLabel(schedule: string): string {
  if (schedule === '') return 'Manual trigger only';
  if (schedule === 'hourly') return 'Hourly';
  if (schedule.startsWith('daily:')) return `Daily at ${schedule.slice('daily:'.length)}`;
  const custom = /^custom:(\d+)$/.exec(schedule);
  return `Every ${custom ? (custom[1] ?? '') : schedule}m`;
}

/** The editor's schedule fields for a stored schedule text. */
export function scheduleFields(schedule: string): {
  kind: ScheduleKind;
  dailyTime: string;
  customMinutes: string;
} {
  const kind: ScheduleKind =
    schedule === ''
      ? 'manual'
      : schedule === 'hourly'
        ? 'hourly'
        : schedule.startsWith('daily:')
          ? 'daily'
          : 'custom';
  return {
    kind,
    dailyTime: schedule.startsWith('daily:') ? schedule.slice('daily:'.length) : DEFAULT_DAILY_TIME,
    // A bare number of minutes (the card reads it as "Every {n}m") keeps its number, so that
    // saving the agent unchanged does not turn it into the default interval.
    customMinutes: schedule.startsWith('custom:')
      ? schedule.slice('custom:'.length)
      : /^\d+$/.test(schedule)
        ? schedule
        : DEFAULT_CUSTOM_MINUTES,
  };
}

export const CUSTOM_INTERVAL_ERROR = 'Custom interval must be a number of minutes (1 or more).';

/** The schedule text to save, or the error that stops the save. */
export function scheduleText(
  kind: ScheduleKind,
  dailyTime: string,
  customMinutes: string,
): { schedule: string } | { error: string } {
  switch (kind) {
    case 'hourly':
      return { schedule: 'hourly' };
    case 'daily':
      return { schedule: `daily:${dailyTime}` };
    case 'custom': {
      const minutes = Number.parseInt(customMinutes, 10);
      if (Number.isNaN(minutes) || minutes < 1) return { error: CUSTOM_INTERVAL_ERROR };
      return { schedule: `custom:${String(minutes)}` };
    }
    case 'manual':
      return { schedule: '' };
  }
}

const DEFAULT_STEP_BUDGET = 30;
const MIN_STEPS = 1;
const MAX_STEPS = 100;

/** The step budget to save: the field as a whole number, 30 for 0 or none, held to 1–100. */
export function stepBudget(field: string): number {
  const parsed = Number.parseInt(field, 10);
  const steps = Number.isNaN(parsed) || parsed === 0 ? DEFAULT_STEP_BUDGET : parsed;
  return Math.min(MAX_STEPS, Math.max(MIN_STEPS, steps));
}

/**
 * A draft's schedule applied to the editor: none is manual, a known form sets
 * its kind (and time or minutes), any other text leaves the fields as they are.
 */
export function draftSchedule<
  F extends { kind: ScheduleKind; dailyTime: string; customMinutes: string },
>(fields: F, schedule: unknown): F {
  if (typeof schedule !== 'string' || schedule === '') return { ...fields, kind: 'manual' };
  if (schedule === 'hourly') return { ...fields, kind: 'hourly' };
  const daily = /^daily:(\d{2}:\d{2})$/.exec(schedule);
  if (daily) return { ...fields, kind: 'daily', dailyTime: daily[1] ?? DEFAULT_DAILY_TIME };
  const custom = /^custom:(\d+)$/.exec(schedule);
  if (custom) {
    return { ...fields, kind: 'custom', customMinutes: custom[1] ?? DEFAULT_CUSTOM_MINUTES };
  }
  return fields;
}
