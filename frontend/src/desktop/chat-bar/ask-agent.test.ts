import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AgentOfflineError, agentOffline } from '../../lib/agent-offline';
import { clearUiContext, setUiContext } from '../../lib/ui-context';
import { handleAgentEvent } from '../agent-events';
import { registerChatHandle, resetChatHandle } from '../chat-handle';
import { clearDesktop } from '../clear-desktop';
import { desktopStore, resetDesktop, spawnWidget, switchWorkspace } from '../desktop-store';
import { askAgent, runDemo } from './ask-agent';
import { chatBarStore, setChatInput } from './chat-bar-store';

const text = (content: string) => ({ type: 'text', content });
const widgetsOf = (index: number) => desktopStore.get().workspaces[index]?.widgets ?? [];
const shown = (index: number) =>
  widgetsOf(index).map((w) => [w.title, (w.content as { components: unknown[] }).components[0]]);

function answerWith(respond: (init?: RequestInit) => Promise<Response>) {
  const fetch = vi.fn<(input: RequestInfo | URL, init?: RequestInit) => Promise<Response>>(
    (_input, init) => respond(init),
  );
  vi.stubGlobal('fetch', fetch);
  return fetch;
}
const json = (value: unknown, status = 200) =>
  Promise.resolve(new Response(JSON.stringify(value), { status }));
const sentBody = (fetch: ReturnType<typeof answerWith>, call = 0) =>
  JSON.parse(fetch.mock.calls[call]?.[1]?.body as string) as unknown;

beforeEach(() => {
  vi.useFakeTimers();
  agentOffline.set(false);
  resetDesktop();
  clearUiContext();
  resetChatHandle();
  chatBarStore.set({ input: '', focused: false, loading: false });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('clearDesktop', () => {
  it('slides out, then empties the workspace it started on even after a switch', async () => {
    spawnWidget('a', { components: [text('a')] });
    spawnWidget('b', { components: [text('b')] });
    switchWorkspace(1);
    spawnWidget('other', { components: [text('other')] });
    switchWorkspace(0);
    const cleared = clearDesktop();
    expect(widgetsOf(0).map((w) => w.slideOutX)).toEqual([-1.5, -1.5]);
    switchWorkspace(1);
    await vi.advanceTimersByTimeAsync(599);
    expect(widgetsOf(0)).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    await cleared;
    expect(widgetsOf(0)).toEqual([]);
    expect(desktopStore.get().workspaces[0]?.windowCreationCount).toBe(0);
    expect(shown(1)).toEqual([['other', text('other')]]);
    expect(widgetsOf(1)[0]?.slideOutX).toBe(0);
  });

  it('keeps an answer that arrives while the others slide out', async () => {
    spawnWidget('old', { components: [text('old')] });
    const cleared = clearDesktop();
    await vi.advanceTimersByTimeAsync(300);
    handleAgentEvent({ type: 'SPAWN_UI', payload: { query: 'late', components: [text('new')] } });
    await vi.advanceTimersByTimeAsync(300);
    await cleared;
    expect(shown(0)).toEqual([['late', text('new')]]);
    expect(widgetsOf(0)[0]?.slideOutX).toBe(0);
  });

  it('does not wait on an empty workspace', async () => {
    let done = false;
    void clearDesktop().then(() => (done = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
  });
});

describe('askAgent', () => {
  it('sends the context built before clearing and lays the answer out 100 ms apart', async () => {
    setUiContext('desktopCards', 'Desktop cards: text: "old"');
    spawnWidget('old', { components: [text('old')] });
    const fetch = answerWith(() => json({ components: [text('1'), text('2')] }));
    setChatInput('  weather in Oslo ');
    const asked = askAgent();
    expect(chatBarStore.get()).toMatchObject({ input: '', loading: true });
    setUiContext('desktopCards', null);
    await vi.advanceTimersByTimeAsync(599);
    expect(fetch).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(sentBody(fetch)).toEqual({
      message: 'weather in Oslo',
      ui_context: 'Desktop cards: text: "old"',
    });
    expect(shown(0)).toEqual([['weather in Oslo', text('1')]]);
    await vi.advanceTimersByTimeAsync(100);
    expect(shown(0)).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(100);
    await asked;
    expect(chatBarStore.get().loading).toBe(false);
  });

  it.each([
    [
      'status 500',
      () => json({ detail: 'x' }, 500),
      [['q', { type: 'error', content: 'Error: 500' }]],
    ],
    ['no components', () => json({}), []],
    [
      'a failed request',
      () => Promise.reject(new TypeError('Failed to fetch')),
      [['Error', { type: 'error', content: 'Connection failed: Failed to fetch' }]],
    ],
    [
      'a reply that is not JSON',
      () => Promise.resolve(new Response('<html>', { status: 200 })),
      [
        [
          'Error',
          { type: 'error', content: expect.stringContaining('Connection failed: ') as unknown },
        ],
      ],
    ],
  ])('%s', async (_, respond, want) => {
    const fetch = answerWith(respond);
    const asked = askAgent('q');
    await vi.advanceTimersByTimeAsync(1_000);
    await asked;
    expect(sentBody(fetch)).toEqual({ message: 'q' });
    expect(shown(0)).toEqual(want);
    expect(chatBarStore.get().loading).toBe(false);
  });

  it('ends a question to a hung agent with its connection error once the agent is offline', async () => {
    let aborted: unknown;
    answerWith(
      (init) =>
        new Promise((_resolve, reject) => {
          init?.signal?.addEventListener('abort', () => {
            aborted = init.signal?.reason;
            reject(new DOMException('aborted', 'AbortError'));
          });
        }),
    );
    const asked = askAgent('q');
    await vi.advanceTimersByTimeAsync(10_000);
    expect(chatBarStore.get().loading).toBe(true);
    agentOffline.set(true);
    await vi.advanceTimersByTimeAsync(0);
    await asked;
    expect(aborted).toBeInstanceOf(AgentOfflineError);
    expect(shown(0)).toEqual([
      ['Error', { type: 'error', content: 'Connection failed: the agent is offline' }],
    ]);
    expect(chatBarStore.get().loading).toBe(false);
    // Asked while offline, it fails as soon as the clear has slid the old widgets out.
    const again = askAgent('again');
    await vi.advanceTimersByTimeAsync(600);
    await again;
    expect(shown(0)).toEqual([
      ['Error', { type: 'error', content: 'Connection failed: the agent is offline' }],
    ]);
  });

  it('ignores blank text', async () => {
    const fetch = answerWith(() => json({}));
    setChatInput('  \n ');
    await askAgent();
    expect(fetch).not.toHaveBeenCalled();
    expect(chatBarStore.get()).toMatchObject({ input: '  \n ', loading: false });
  });

  it('runs the demo without clearing or context', async () => {
    setUiContext('desktopCards', 'Desktop cards: text: "old"');
    spawnWidget('old', { components: [text('old')] });
    const fetch = answerWith(() => json({ components: [text('d')] }));
    const demo = runDemo();
    await vi.advanceTimersByTimeAsync(0);
    expect(sentBody(fetch)).toEqual({ message: 'demo' });
    await vi.advanceTimersByTimeAsync(100);
    await demo;
    expect(shown(0)).toEqual([
      ['old', text('old')],
      ['demo', text('d')],
    ]);
  });
});

describe('answer events', () => {
  it('MAP_INTENT keeps the payload, opens the maps and raises them', () => {
    handleAgentEvent({ type: 'MAP_INTENT', payload: { place: 'Oslo' } });
    handleAgentEvent({ type: 'UI_COMMAND', payload: { surface: 'codeStudio', action: 'open' } });
    handleAgentEvent({ type: 'MAP_INTENT', payload: { place: 'Bergen' } });
    const s = desktopStore.get();
    expect([s.overlays.agentMap, s.mapsIntent, s.focusOrder]).toEqual([
      true,
      { place: 'Bergen' },
      ['agentMap', 'codeStudio', 'agentMap'].slice(1),
    ]);
  });

  it('WIDGET_REPAIRED changes only a widget of the current workspace, with both fields', () => {
    const here = spawnWidget('here', { components: [text('broken')] });
    switchWorkspace(1);
    const there = spawnWidget('there', { components: [text('broken')] });
    switchWorkspace(0);
    const fixed = { components: [text('fixed')] };
    for (const payload of [{ id: there, data: fixed }, { id: here }, { data: fixed }]) {
      handleAgentEvent({ type: 'WIDGET_REPAIRED', payload });
    }
    handleAgentEvent({ type: 'WIDGET_REPAIRED', payload: { id: here, data: fixed } });
    expect([widgetsOf(0)[0]?.content, widgetsOf(1)[0]?.content]).toEqual([
      fixed,
      { components: [text('broken')] },
    ]);
  });

  it('CHAT_RESPONSE opens the chat and hands it the message 100 ms later', async () => {
    const messages: unknown[] = [];
    registerChatHandle({
      addAssistantMessage: (content, component) => messages.push([content, component]),
      submitQuery: () => undefined,
    });
    handleAgentEvent({ type: 'CHAT_RESPONSE', payload: { content: 'hi' } });
    handleAgentEvent({ type: 'CHAT_RESPONSE', payload: { component: text('c') } });
    expect(desktopStore.get().overlays.revedEvev).toBe(true);
    await vi.advanceTimersByTimeAsync(99);
    expect(messages).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(messages).toEqual([
      ['hi', null],
      ['', text('c')],
    ]);
  });
});
