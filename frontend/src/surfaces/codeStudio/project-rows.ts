import { agoText } from '../../lib/relative-time';
import { isPlainObject } from '../../lib/plain-object';

/** A project as the agent lists it. */
export interface ProjectRow {
  path: string;
  name: string;
  title?: string;
  lastText?: string;
  /** Unix seconds. */
  lastTs?: number;
  /** Unix seconds. */
  mtime: number;
}

const JUST_NOW_BELOW_S = 90;
const WEEK_S = 604_800;

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : undefined);
const seconds = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : undefined;

/** The time `ts` (unix seconds) as a local date. */
export const localDate = (ts: number) => new Date(ts * 1000).toLocaleDateString();

/**
 * How long ago `ts` (unix seconds) was: "" for none, "just now" under 90 s, then rounded
 * minutes, hours and days, and from 7 days a local date.
 */
export function relativeTime(ts: number | undefined, nowMs: number = Date.now()): string {
  if (!ts) return '';
  const age = nowMs / 1000 - ts;
  if (age < JUST_NOW_BELOW_S) return 'just now';
  if (age >= WEEK_S) return localDate(ts);
  return agoText(age, Math.round);
}

/**
 * The agent's `projects` as rows, newest first by `last_ts` (by `mtime` where it has none). An
 * entry that is not an object with a text `path` is skipped; a list of another type is empty.
 */
export function projectRows(projects: unknown): ProjectRow[] {
  if (!Array.isArray(projects)) return [];
  const rows: ProjectRow[] = [];
  for (const item of projects as unknown[]) {
    if (!isPlainObject(item) || typeof item.path !== 'string' || item.path === '') continue;
    const title = text(item.title);
    const lastText = text(item.last_text);
    const lastTs = seconds(item.last_ts);
    rows.push({
      path: item.path,
      name: text(item.name) ?? item.path.split('/').pop() ?? item.path,
      ...(title === undefined ? {} : { title }),
      ...(lastText === undefined ? {} : { lastText }),
      ...(lastTs === undefined ? {} : { lastTs }),
      mtime: seconds(item.mtime) ?? 0,
    });
  }
  const when = (row: ProjectRow) => row.lastTs ?? row.mtime;
  return rows.sort((a, b) => when(b) - when(a));
}
