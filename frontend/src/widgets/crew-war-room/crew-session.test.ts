// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { crewFromReply, nextExpertName, type CrewMember } from './crew-model';
import {
  EMPTY_SESSION,
  FEED_LIMIT,
  STATUS_LIMIT,
  applyCrewEvent,
  type SessionView,
} from './crew-session';

const play = (
  events: [string, unknown][],
  sessionId: string | null,
  from: SessionView = EMPTY_SESSION,
) =>
  events.reduce(
    (view, [type, payload]) => applyCrewEvent(view, { type, payload }, sessionId),
    from,
  );

const feedOf = (view: SessionView) =>
  view.feed.map(({ expert, role, icon, text, kind, tool, line }) => ({
    expert,
    role,
    icon,
    text,
    kind,
    tool,
    line,
  }));

describe('crew events', () => {
  it('follows every session while none is known, then only its own and unnamed ones', () => {
    const events: [string, unknown][] = [
      ['crew_phase', { phase: 'plan', session_id: 'a' }],
      ['crew_phase', { phase: 'execute', session_id: 'b' }],
      ['crew_status', { expert: 'x', status: 'working' }],
      ['crew_deliverable', { markdown: '# B', session_id: 'b' }],
      // A session id that is not a text names no session.
      ['crew_deliverable', { markdown: '# mine', session_id: 7 }],
    ];
    const unknown = play(events, null);
    expect(unknown.phase).toBe('execute');
    expect(unknown.deliverable).toBe('# mine');
    const known = play(events, 'a');
    expect(known.phase).toBe('plan');
    expect(known.statuses.get('x')).toBe('working');
    expect(known.deliverable).toBe('# mine');
    expect(play([['crew_session_completed', { session_id: 'b' }]], 'a').ended).toBe(false);
    expect(play([['crew_session_completed', {}]], 'a').ended).toBe(true);
  });

  it('turns messages, tool calls and results into feed entries', () => {
    const view = play(
      [
        [
          'crew_message',
          { expert: 'e1', role: 'Analyst', icon: '📊', text: 'Idea', kind: 'brainstorm' },
        ],
        [
          'crew_tool_call',
          { expert: 'e1', icon: '📊', tool: 'search', args: { q: 'api', n: [1, 2] } },
        ],
        ['crew_tool_call', { expert: 'e1', tool: 'now' }],
        ['crew_tool_result', { expert: 'e1', tool: 'search', success: true }],
        ['crew_tool_result', { expert: 'e1', tool: 'search', success: 'yes' }],
        ['crew_tool_result', { expert: 'e1', tool: 'search', success: false, summary: '404' }],
      ],
      null,
    );
    expect(feedOf(view)).toEqual([
      {
        expert: 'e1',
        role: 'Analyst',
        icon: '📊',
        text: 'Idea',
        kind: 'brainstorm',
        tool: '',
        line: 'message',
      },
      {
        expert: 'e1',
        role: '',
        icon: '📊',
        text: '{"q":"api","n":[1,2]}',
        kind: 'tool',
        tool: 'search',
        line: 'tool',
      },
      { expert: 'e1', role: '', icon: '', text: '', kind: 'tool', tool: 'now', line: 'tool' },
      {
        expert: 'e1',
        role: '',
        icon: '',
        text: 'ok',
        kind: 'tool_ok',
        tool: 'search',
        line: 'tool',
      },
      {
        expert: 'e1',
        role: '',
        icon: '',
        text: 'failed',
        kind: 'tool_err',
        tool: 'search',
        line: 'tool',
      },
      {
        expert: 'e1',
        role: '',
        icon: '',
        text: '404',
        kind: 'tool_err',
        tool: 'search',
        line: 'tool',
      },
    ]);
    expect(new Set(view.feed.map((entry) => entry.id)).size).toBe(6);
    expect(
      play(
        [
          ['crew_deliverable', { markdown: '# D' }],
          ['crew_deliverable', {}],
        ],
        null,
      ).deliverable,
    ).toBe('');
  });

  it('reads fields of the wrong type as absent and throws on none', () => {
    const view = play(
      [
        ['crew_message', null],
        ['crew_message', [1, 2]],
        ['crew_message', { expert: 3, role: ['r'], icon: {}, kind: 5, text: { a: '<b>' } }],
        ['crew_message', { text: 12 }],
        ['crew_status', { expert: 5, status: 'working' }],
        ['crew_status', { expert: 'y', status: 'thinking' }],
        ['crew_status', { expert: 'y', status: 9 }],
        ['crew_status', { expert: '__proto__', status: 'working' }],
        ['crew_phase', { phase: 3 }],
        ['crew_deliverable', { markdown: ['x'] }],
        ['crew_tool_call', { args: 10n }],
        ['crew_tool_result', 'done'],
        ['crew_unknown', { text: 'x' }],
      ],
      'a',
    );
    expect(view.feed.map((entry) => [entry.text, entry.kind, entry.role])).toEqual([
      ['', '', ''],
      ['', '', ''],
      ['{"a":"<b>"}', '', ''],
      ['12', '', ''],
      ['', 'tool', ''],
      ['failed', 'tool_err', ''],
    ]);
    expect([...view.statuses]).toEqual([['__proto__', 'working']]);
    expect(view.phase).toBeNull();
    expect(view.deliverable).toBe('');
    expect(applyCrewEvent(EMPTY_SESSION, { type: 42 }, null)).toBe(EMPTY_SESSION);
  });

  it('keeps the newest entries and statuses once they are full', () => {
    const events: [string, unknown][] = Array.from({ length: FEED_LIMIT + 5 }, (_v, i) => [
      'crew_message',
      { text: `m${i}` },
    ]);
    const view = play(events, null);
    expect(view.feed).toHaveLength(FEED_LIMIT);
    expect(view.feed[0]?.text).toBe('m5');
    expect(view.feed.at(-1)?.text).toBe(`m${FEED_LIMIT + 4}`);

    const statuses = play(
      Array.from({ length: STATUS_LIMIT + 1 }, (_v, i) => [
        'crew_status',
        { expert: i === STATUS_LIMIT ? 'e0' : `e${i}`, status: 'working' },
      ]),
      null,
    );
    // Setting a name again makes it the newest, not a second entry.
    expect(statuses.statuses.size).toBe(STATUS_LIMIT);
    const flooded = play([['crew_status', { expert: 'new', status: 'thinking' }]], null, statuses);
    expect(flooded.statuses.size).toBe(STATUS_LIMIT);
    expect([...flooded.statuses.keys()].slice(0, 1)).toEqual(['e2']);
    expect(flooded.statuses.get('e0')).toBe('working');
  });
});

describe('crew replies and names', () => {
  it.each<[string, unknown, string[]]>([
    ['no crew', {}, []],
    ['a crew that is not a list', { crew: { name: 'a' } }, []],
    ['a reply that is not an object', 'crew', []],
    [
      'members without a text name',
      { crew: [{ name: 'a' }, { role: 'R' }, { name: 4 }, null, 'b', { name: 'c' }] },
      ['a', 'c'],
    ],
  ])('reads %s', (_name, reply, names) => {
    expect(crewFromReply(reply).map((m) => m.name)).toEqual(names);
  });

  it('fills what a member leaves out', () => {
    expect(
      crewFromReply({
        crew: [
          { name: 'a', icon: 3, existing: 'yes', goal: 1 },
          { name: 'b', role: 'B', icon: '🦊', goal: 'g', existing: true },
        ],
      }),
    ).toEqual([
      { name: 'a', role: 'a', icon: '🤖' },
      { name: 'b', role: 'B', icon: '🦊', goal: 'g', existing: true },
    ]);
  });

  it('names a new expert by the smallest free number', () => {
    const crew = (...names: string[]): CrewMember[] =>
      names.map((name) => ({ name, role: name, icon: '' }));
    expect(nextExpertName(crew())).toBe('expert_1');
    expect(nextExpertName(crew('expert_1', 'expert_3'))).toBe('expert_2');
    expect(nextExpertName(crew('expert_1', 'expert_2'))).toBe('expert_3');
  });
});
