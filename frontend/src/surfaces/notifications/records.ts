import { isPlainObject } from '../../lib/plain-object';
/** A notification as the agent keeps it; only these fields are read. */
export interface NotificationRecord {
  id: string | number;
  title?: unknown;
  body?: unknown;
  /** Seconds since the epoch. */
  timestamp?: unknown;
  is_read?: unknown;
  category?: unknown;
  priority?: unknown;
  action_data?: unknown;
}

/** One of the agent's background tasks (the center's Tasks tab). */
export interface BackgroundTask {
  id?: unknown;
  name?: unknown;
  status?: unknown;
  progress?: unknown;
}

/** The sorting rules, edited as one object and sent back whole. */
export type Rules = Record<string, unknown>;

/** The agent's sorting figures (the center's Analytics tab). */
export type Analytics = Record<string, unknown>;

/** The plain-object guard, under the name this area's callers use. */
export const isObject = isPlainObject;

/** A record the feed can hold: an object with a text or number `id`. */
export function isNotificationRecord(value: unknown): value is NotificationRecord {
  return isObject(value) && (typeof value.id === 'string' || typeof value.id === 'number');
}

/** Ids compare by their text, so 7 and "7" name one record. */
export const idKey = (id: string | number): string => String(id);

export const textOf = (value: unknown): string =>
  typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';

export const isUnread = (record: NotificationRecord): boolean => record.is_read !== true;

/** The actions a record offers: the texts of `action_data.intervention_options`. */
export function actionsOf(record: NotificationRecord): string[] {
  const data = record.action_data;
  if (!isObject(data) || !Array.isArray(data.intervention_options)) return [];
  return data.intervention_options.filter((option): option is string => typeof option === 'string');
}

export const timestampOf = (record: NotificationRecord): number =>
  typeof record.timestamp === 'number' ? record.timestamp : Number.NaN;

export const errorText = (error: unknown): string =>
  error instanceof Error ? error.message : String(error);
