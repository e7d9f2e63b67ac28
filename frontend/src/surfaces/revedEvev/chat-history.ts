import type { ChatSession } from './conversation';

export type ChatGroupLabel = 'Today' | 'Yesterday' | 'Previous 7 Days' | 'Older';

export interface ChatGroup {
  label: ChatGroupLabel;
  sessions: ChatSession[];
}

const DAY_SECONDS = 86400;

/** A chat's time for grouping: its last update, else its creation, else 0 (seconds). */
export function sessionTime(session: ChatSession): number {
  return session.updated_at ?? session.created_at ?? 0;
}

/** The start of today in local time, in seconds since the epoch. */
export function startOfToday(nowMs: number): number {
  const day = new Date(nowMs);
  day.setHours(0, 0, 0, 0);
  return day.getTime() / 1000;
}

/**
 * The chats in their groups by time, in the order Today, Yesterday, Previous 7 Days, Older;
 * empty groups are left out and each group keeps the agent's order.
 */
export function groupSessions(sessions: readonly ChatSession[], nowMs: number): ChatGroup[] {
  const today = startOfToday(nowMs);
  const bounds: [ChatGroupLabel, number][] = [
    ['Today', today],
    ['Yesterday', today - DAY_SECONDS],
    ['Previous 7 Days', today - 7 * DAY_SECONDS],
    ['Older', -Infinity],
  ];
  const groups = bounds.map(([label]) => ({ label, sessions: [] as ChatSession[] }));
  for (const session of sessions) {
    const time = sessionTime(session);
    const at = bounds.findIndex(([, from]) => time >= from);
    groups[at === -1 ? groups.length - 1 : at]?.sessions.push(session);
  }
  return groups.filter((g) => g.sessions.length > 0);
}

/** The chats whose title contains the trimmed search text, ignoring case. */
export function searchSessions(sessions: readonly ChatSession[], search: string): ChatSession[] {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return [...sessions];
  return sessions.filter((s) => (s.title ?? '').toLowerCase().includes(wanted));
}
