import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { stubAgent } from '../../test-support/agent-stub';
import { BROWSER_AGENT_LIMIT_MS, describeAction, waitForPage } from './browser-agent';
import { runTask, type TaskDeps } from './browser-task';
import type { ConversationItem } from './conversation';
import { clarifiedTask, formatAnswer, parseCard } from './question-card';

const views = vi.hoisted(() => ({
  read: vi.fn<(label: string) => Promise<Record<string, unknown> | null>>(),
  navigate: vi.fn<(label: string, url: string) => Promise<string | null>>(),
  action: vi.fn<(label: string, action: unknown) => Promise<void>>(),
}));
vi.mock('../../platform/browser-views', () => ({
  readBrowserView: views.read,
  navigateBrowserView: views.navigate,
  browserViewAction: views.action,
  createBrowserView: vi.fn(),
  setBrowserViewBounds: vi.fn(() => Promise.resolve()),
  showBrowserView: vi.fn(() => Promise.resolve()),
  zoomBrowserView: vi.fn(() => Promise.resolve()),
  closeBrowserView: vi.fn(() => Promise.resolve()),
}));

const page = (url: string, readyState = 'complete') => ({ ok: true, url, readyState });

beforeEach(() => {
  views.read.mockReset().mockResolvedValue(page('https://a.test/'));
  views.navigate.mockReset().mockResolvedValue('https://a.test/');
  views.action.mockReset().mockResolvedValue(undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('describeAction', () => {
  it.each([
    [{ tool: 'navigate', url: 'https://x.test/' }, '→ https://x.test/'],
    [{ tool: 'click', id: 12, label: 'Go' }, 'click 12'],
    [{ tool: 'click', label: 'Go' }, 'click "Go"'],
    [{ tool: 'fill', value: 'a'.repeat(45), submit: true }, `type "${'a'.repeat(40)}" ⏎`],
    [{ tool: 'fill', value: 'hi' }, 'type "hi"'],
    [{ tool: 'select', value: 'Blue' }, 'select "Blue"'],
    [{ tool: 'scroll' }, 'scroll down'],
    [{ tool: 'scroll', direction: 'up' }, 'scroll up'],
    [{ tool: 'media' }, 'media play'],
    [{ tool: 'media', op: 'pause' }, 'media pause'],
    [{ tool: 'back' }, '← back'],
    [{ tool: 'forward' }, 'forward →'],
    [{ tool: 'wait' }, 'waiting for page…'],
    [{ tool: 'ask_user' }, 'asking you…'],
    [{ tool: 'key', key: 'Enter' }, 'key'],
    [{}, '…'],
    [{ tool: 5 }, '…'],
  ])('%j reads %s', (action, line) => {
    expect(describeAction(action)).toBe(line);
  });
});

describe('answers to a card', () => {
  it('sends the text of one question, and Q/A blocks for several', () => {
    const one = parseCard({ questions: [{ question: 'Where?' }] });
    const two = parseCard({
      title: 'Trip',
      questions: [
        { question: 'Where?', options: ['Rome', 3] },
        { question: 'When?', allow_free_text: false },
      ],
    });
    expect(one && formatAnswer(one.questions, ['  Rome '])).toBe('Rome');
    expect(two?.title).toBe('Trip');
    expect(two?.questions[0]?.options).toEqual(['Rome']);
    expect(two?.questions[1]?.freeText).toBe(false);
    expect(two && formatAnswer(two.questions, ['Rome', ' May '])).toBe(
      'Q: Where?\nA: Rome\n\nQ: When?\nA: May',
    );
    expect(parseCard({ title: 'x' })).toBeNull();
    expect(parseCard(5)).toBeNull();
    expect(parseCard({ questions: [] })?.title).toBe('Tarni needs details');
    expect(clarifiedTask('task', 'answer')).toBe('task\n\nCLARIFICATIONS:\nanswer');
  });
});

describe('waitForPage', () => {
  it('reads after 250 ms, then every 500 ms, and returns a complete page that moved', async () => {
    vi.useFakeTimers();
    views.read
      .mockResolvedValueOnce(page('https://old.test/'))
      .mockResolvedValueOnce(page('https://new.test/', 'loading'))
      .mockResolvedValueOnce(page('https://new.test/'));
    const done = waitForPage('tarni-browser-a', 6_000, 'https://old.test/');
    await vi.advanceTimersByTimeAsync(249);
    expect(views.read).toHaveBeenCalledTimes(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(views.read).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(500);
    expect(views.read).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(500);
    await expect(done).resolves.toEqual(page('https://new.test/'));
    expect(views.read).toHaveBeenCalledTimes(3);
  });

  it('gives the last good snapshot at the timeout, or null when there was none', async () => {
    vi.useFakeTimers();
    views.read.mockResolvedValue(page('https://same.test/', 'loading'));
    const last = waitForPage('tarni-browser-a', 2_000);
    await vi.advanceTimersByTimeAsync(3_000);
    await expect(last).resolves.toEqual(page('https://same.test/', 'loading'));
    views.read.mockRejectedValue(new Error('read timed out'));
    const none = waitForPage('tarni-browser-a', 1_000);
    await vi.advanceTimersByTimeAsync(2_000);
    await expect(none).resolves.toBeNull();
  });
});

function deps(overrides: Partial<TaskDeps> = {}) {
  const items: ConversationItem[] = [];
  const restored: string[] = [];
  let stop = false;
  const made: TaskDeps = {
    tabOpen: () => true,
    addItem: (item) => items.push(item),
    replaceStages: () => undefined,
    ask: () => Promise.resolve('yes'),
    log: () => undefined,
    countStep: () => undefined,
    stopped: () => stop,
    stop: () => {
      stop = true;
    },
    session: { id: undefined },
    restoreTask: (task) => restored.push(task),
    ...overrides,
  };
  return { made, items, restored };
}

const texts = (items: ConversationItem[]) => items.map((i) => ('text' in i ? i.text : i.kind));
const START = 'POST /api/browser/start';
const STEP = 'POST /api/browser/step';
const END = 'POST /api/browser/end';

describe('runTask', () => {
  it('stops after 60 instant waits with 60 steps and no item, then ends the session', async () => {
    const agent = stubAgent({
      [START]: { json: { ok: true, session_id: 's1' } },
      [STEP]: { json: { ok: true, action: { tool: 'wait', instant: true } } },
    });
    const { made, items } = deps();
    await runTask('t', 'tarni-browser-a', made);
    expect(agent.calls.filter((c) => c === STEP)).toHaveLength(60);
    expect(items).toEqual([]);
    expect(agent.calls.at(-1)).toBe(END);
    expect(agent.bodies.at(-1)).toEqual({ session_id: 's1' });
  });

  it('puts the task back when the agent will not start it', async () => {
    const agent = stubAgent({ [START]: { json: { ok: false } } });
    const { made, items, restored } = deps();
    await runTask('find it', 'tarni-browser-a', made);
    expect(texts(items)).toEqual(['Could not start.']);
    expect(restored).toEqual(['find it']);
    expect(agent.calls).toEqual([START]);
  });

  it.each([
    ['a JSON list', { json: [1] }, 'Bad response (HTTP 200)'],
    ['a failed request', new Error('socket closed'), 'Agent unreachable: socket closed'],
  ])('answers a start reply of %s with its error', async (_what, reply, error) => {
    stubAgent({ [START]: reply });
    const { made, items } = deps();
    await runTask('t', 'tarni-browser-a', made);
    expect(texts(items)).toEqual([error]);
  });

  it('reports a failing navigate and still ends the session', async () => {
    const agent = stubAgent({
      [START]: { json: { ok: true, session_id: 's2', stages: 'nope' } },
      [STEP]: { json: { ok: true, action: { tool: 'navigate', url: 'https://b.test/' } } },
    });
    views.navigate.mockRejectedValue(new Error('bad url: x'));
    const { made, items } = deps();
    await runTask('t', 'tarni-browser-a', made);
    expect(texts(items)).toEqual(['Browser task failed: bad url: x']);
    expect(agent.calls.at(-1)).toBe(END);
  });

  it('gives up on a step that never answers at its limit', async () => {
    vi.useFakeTimers();
    const agent = stubAgent({ [START]: { json: { ok: true, session_id: 's3' } } });
    const { made, items } = deps();
    vi.stubGlobal('fetch', (input: string, init: RequestInit) => {
      agent.calls.push(`${init.method ?? 'GET'} ${input}`);
      if (input.endsWith('/api/browser/start')) {
        return Promise.resolve(new Response(JSON.stringify({ ok: true, session_id: 's3' })));
      }
      // The step hangs; only its abort ends it.
      return new Promise((_resolve, reject) => {
        init.signal?.addEventListener('abort', () => {
          reject(init.signal?.reason as Error);
        });
      });
    });
    const run = runTask('t', 'tarni-browser-a', made);
    await vi.advanceTimersByTimeAsync(BROWSER_AGENT_LIMIT_MS - 1);
    expect(items).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await run;
    expect(texts(items)).toHaveLength(1);
    expect(texts(items)[0]).toMatch(/^Agent unreachable: /);
  });

  it('takes an action that is no object as the "any other" row: one read after 0.4 s', async () => {
    vi.useFakeTimers();
    stubAgent({
      [START]: { json: { ok: true, session_id: 's4' } },
      [STEP]: { json: { ok: true, action: 5 } },
    });
    const lines: string[] = [];
    let stop = false;
    const { made } = deps({
      log: (line) => lines.push(line),
      stopped: () => stop,
    });
    const run = runTask('t', 'tarni-browser-a', made);
    await vi.advanceTimersByTimeAsync(0);
    const before = views.read.mock.calls.length;
    await vi.advanceTimersByTimeAsync(399);
    expect(views.read.mock.calls.length).toBe(before);
    await vi.advanceTimersByTimeAsync(1);
    expect(views.read.mock.calls.length).toBe(before + 1);
    stop = true;
    await vi.advanceTimersByTimeAsync(500);
    await run;
    expect(lines[0]).toBe('…');
  });

  it('asks first when the start asks, and starts again with the clarifications', async () => {
    const agent = stubAgent({
      [START]: { json: { ok: true, ask: { questions: [{ question: 'Which city?' }] } } },
    });
    let asked = 0;
    const { made } = deps({
      ask: () => {
        asked++;
        agent.answer(START, { json: { ok: false, error: 'enough' } });
        return Promise.resolve('Oslo');
      },
    });
    await runTask('weather', 'tarni-browser-a', made);
    expect(asked).toBe(1);
    expect(agent.bodies.slice(0, 2)).toEqual([
      { task: 'weather' },
      { task: 'weather\n\nCLARIFICATIONS:\nOslo' },
    ]);
  });

  it('ends with its own line when the task tab closes', async () => {
    const agent = stubAgent({
      [START]: { json: { ok: true, session_id: 's5' } },
      [STEP]: { json: { ok: true, action: { tool: 'wait', instant: true } } },
    });
    let open = 3;
    const { made, items } = deps({ tabOpen: () => open-- > 0 });
    await runTask('t', 'tarni-browser-a', made);
    expect(texts(items)).toEqual(['Stopped — the tab I was working in was closed.']);
    expect(agent.calls.filter((c) => c === STEP)).toHaveLength(3);
    expect(agent.calls.at(-1)).toBe(END);
  });
});
