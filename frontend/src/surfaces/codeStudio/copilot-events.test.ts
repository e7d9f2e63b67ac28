import { describe, expect, it } from 'vitest';
import type { ChatEntry } from './chat-entries';
import { applyCodeEvent, applyCodeEvents, MAX_ACTIVITY_LINES } from './copilot-events';
import type { CopilotState } from './copilot-store';
import type { OpenFile } from './file-model';

const SESSION = 'code-1';
const fresh = (entries: ChatEntry[] = []): CopilotState => ({
  entries,
  running: true,
  activity: [],
  procs: [],
  input: '',
});
const run = (events: Record<string, unknown>[], state = fresh(), tabs: OpenFile[] = []) =>
  events.reduce<{ state: CopilotState; effects: unknown[] }>(
    (acc, event) => {
      const out = applyCodeEvent(acc.state, { session_id: SESSION, ...event }, SESSION, tabs);
      return { state: out.state, effects: [...acc.effects, ...out.effects] };
    },
    { state, effects: [] },
  );
const plan = (title: string, n: number) => ({
  event: 'plan',
  title,
  tasks: Array.from({ length: n }, (_, i) => ({ title: `t${String(i)}`, status: 'pending' })),
});

describe('code_agent events', () => {
  it('adds a plan card only for two tasks or more', () => {
    expect(run([plan('one', 1)]).state.entries).toEqual([]);
    expect(run([plan('two', 2)]).state.entries).toHaveLength(1);
  });

  it('updates the later of two plans, and nothing before any plan or off the list', () => {
    expect(run([{ event: 'task_update', index: 0, status: 'done' }]).state).toEqual(fresh());
    const { state } = run([
      plan('first', 2),
      plan('second', 2),
      { event: 'task_update', index: 1, status: 'done' },
      { event: 'task_update', index: 2, status: 'done' },
      { event: 'task_update', index: 0.5, status: 'done' },
    ]);
    const statuses = state.entries.map((e) =>
      e.kind === 'plan' ? e.plan.tasks.map((t) => t.status) : [],
    );
    expect(statuses).toEqual([
      ['pending', 'pending'],
      ['pending', 'done'],
    ]);
  });

  it.each([
    [{ event: 'command', command: 'npm test', exit_code: 1 }, '$ npm test  → exit 1'],
    [
      { event: 'command', command: 'npm run dev', background: true, pid: 42 },
      '$ npm run dev  (background, pid 42)',
    ],
    [{ event: 'command', command: 'make', timeout: true }, '$ make  → timed out'],
    [{ event: 'tool', tool: 'read_file', path: 'src/a.ts' }, 'reading src/a.ts'],
    [{ event: 'tool', tool: 'list_files' }, 'listing files'],
    [{ event: 'file_written', path: 'a.ts', deleted: true }, 'deleted a.ts'],
    [{ event: 'status', text: 'thinking hard' }, 'thinking hard'],
  ])('%j reads %j in the work strip', (event, line) => {
    expect(run([event]).state.activity).toEqual([line]);
  });

  it('drops the first line with the 301st', () => {
    const lines = Array.from({ length: MAX_ACTIVITY_LINES + 1 }, (_, i) => ({
      event: 'status',
      text: `l${String(i)}`,
    }));
    const { activity } = run(lines).state;
    expect(activity).toHaveLength(MAX_ACTIVITY_LINES);
    expect(activity[0]).toBe('l1');
  });

  it('re-reads a clean tab, keeps a dirty one, and closes only a clean deleted one', () => {
    const tabs = [
      { path: 'clean.ts', content: 'a', dirty: false },
      { path: 'dirty.ts', content: 'typed', dirty: true },
    ];
    const effects = (path: string, deleted: boolean) =>
      run([{ event: 'file_written', path, deleted }], fresh(), tabs).effects;
    expect(effects('clean.ts', false)).toEqual([
      { kind: 'refreshTree' },
      { kind: 'reread', path: 'clean.ts' },
    ]);
    expect(effects('dirty.ts', false)).toEqual([{ kind: 'refreshTree' }]);
    expect(effects('clean.ts', true)).toEqual([
      { kind: 'refreshTree' },
      { kind: 'closeTab', path: 'clean.ts' },
    ]);
    expect(effects('dirty.ts', true)).toEqual([{ kind: 'refreshTree' }]);
  });

  it.each([
    ['another session', { session_id: 'code-2', event: 'assistant', text: 'x' }],
    ['a payload that is no object', 'x'],
    ['an unknown event', { session_id: SESSION, event: 'teleport' }],
    ['an inherited name', { session_id: SESSION, event: 'toString' }],
  ])('changes nothing for %s', (_, payload) => {
    const state = fresh();
    expect(applyCodeEvent(state, payload, SESSION, [])).toEqual({ state, effects: [] });
  });

  it('resolves only cards with the id, ends a run with its error, and refreshes', () => {
    const { state, effects } = run([
      { event: 'ask_user', card: { id: 'q1' } },
      { event: 'ask_user', card: {} },
      { event: 'ask_user_resolved', card_id: 'q1' },
      { event: 'run_end', ok: false, error: 'build failed' },
    ]);
    expect(state.running).toBe(false);
    expect(
      state.entries.map((e) => (e.kind === 'question' ? e.resolved === true : e.kind)),
    ).toEqual([true, false, 'error']);
    expect(effects).toEqual([{ kind: 'refreshTree' }, { kind: 'refreshProcs' }]);
  });

  it('takes a batch in order and asks each effect once', () => {
    const arrived = (payload: Record<string, unknown>) => ({
      payload: { session_id: SESSION, ...payload },
      sessionId: SESSION,
    });
    const { state, effects } = applyCodeEvents(
      fresh(),
      [
        arrived({ event: 'file_written', path: 'a.ts' }),
        arrived({ event: 'file_written', path: 'b.ts' }),
        arrived({ event: 'file_written', path: 'a.ts' }),
        { payload: { session_id: 'code-2', event: 'status', text: 'x' }, sessionId: SESSION },
      ],
      [{ path: 'a.ts', content: '', dirty: false }],
    );
    expect(state.activity).toEqual(['wrote a.ts', 'wrote b.ts', 'wrote a.ts']);
    expect(effects).toEqual([{ kind: 'refreshTree' }, { kind: 'reread', path: 'a.ts' }]);
  });
});
