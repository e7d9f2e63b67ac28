import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { groupSessions, searchSessions } from './chat-history';
import type { ChatSession } from './conversation';

// Half past midnight in Berlin, when the UTC day is still the day before: a grouping by UTC
// days instead of local ones puts yesterday's late chats under "Today".
const ZONE = 'Europe/Berlin';
const NOW = Date.parse('2026-03-10T00:30:00+01:00');
const at = (isoWithOffset: string) => Date.parse(isoWithOffset) / 1000;

describe('saved chats in the sidebar', () => {
  beforeAll(() => {
    vi.stubEnv('TZ', ZONE);
  });
  afterAll(() => {
    vi.unstubAllEnvs();
  });
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('groups chats by their latest time and keeps the agent order inside a group', () => {
    const sessions: ChatSession[] = [
      { session_id: 'older-8d', updated_at: at('2026-03-02T00:20:00+01:00') },
      { session_id: 'today-b', updated_at: at('2026-03-10T00:00:00+01:00') },
      { session_id: 'yesterday-late', updated_at: at('2026-03-09T23:59:00+01:00') },
      { session_id: 'week', created_at: at('2026-03-03T00:00:00+01:00') },
      { session_id: 'no-times' },
      { session_id: 'today-a', updated_at: at('2026-03-10T00:10:00+01:00'), created_at: 1 },
      { session_id: 'created-only-yesterday', created_at: at('2026-03-09T00:00:00+01:00') },
    ];
    const groups = groupSessions(sessions, Date.now());
    expect(groups.map((g) => [g.label, g.sessions.map((s) => s.session_id)])).toEqual([
      ['Today', ['today-b', 'today-a']],
      ['Yesterday', ['yesterday-late', 'created-only-yesterday']],
      ['Previous 7 Days', ['week']],
      ['Older', ['older-8d', 'no-times']],
    ]);
  });

  it('leaves empty groups out', () => {
    const groups = groupSessions([{ session_id: 'x' }, { session_id: 'y', updated_at: 0 }], NOW);
    expect(groups.map((g) => g.label)).toEqual(['Older']);
    expect(groupSessions([], NOW)).toEqual([]);
  });

  it.each([
    ['  PLAN ', ['1', '2']],
    ['trip', ['1']],
    ['', ['1', '2', '3', '4']],
    ['zzz', []],
  ])('search %j keeps the chats whose title holds it, ignoring case', (search, ids) => {
    const sessions: ChatSession[] = [
      { session_id: '1', title: 'Trip plan' },
      { session_id: '2', title: 'plans' },
      { session_id: '3', title: 'untitled' },
      { session_id: '4' },
    ];
    expect(searchSessions(sessions, search).map((s) => s.session_id)).toEqual(ids);
  });
});
