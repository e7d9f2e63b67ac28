/** A month of a year; `month` counts from 0 (January) as the platform's dates do. */
export interface YearMonth {
  year: number;
  month: number;
}

const DAY_FORM = /^(\d{4})-(\d{2})(?:-(\d{2}))?$/;

/**
 * The month a `date` field names: a year-month(-day) text as a local date
 * (never shifted a day by the time zone), other texts and numbers as the
 * platform reads them; anything unreadable gives the month of `now`.
 */
export function monthOf(value: unknown, now: Date): YearMonth {
  if (typeof value === 'string') {
    const day = DAY_FORM.exec(value.trim());
    if (day) {
      const month = Number(day[2]) - 1;
      if (month >= 0 && month < 12) {
        return { year: Number(day[1]), month };
      }
    }
  }
  if ((typeof value === 'string' && value.trim() !== '') || typeof value === 'number') {
    const date = new Date(value);
    if (!Number.isNaN(date.getTime())) {
      return { year: date.getFullYear(), month: date.getMonth() };
    }
  }
  return { year: now.getFullYear(), month: now.getMonth() };
}

/** The cells of a month under Sunday-first weekday columns: blanks (null), then days 1 to its end. */
export function monthCells({ year, month }: YearMonth): (number | null)[] {
  const first = new Date(year, month, 1).getDay();
  const length = new Date(year, month + 1, 0).getDate();
  return [...Array.from({ length: first }, () => null), ...Array.from({ length }, (_, i) => i + 1)];
}

export const WEEKDAY_HEADERS = ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'] as const;
