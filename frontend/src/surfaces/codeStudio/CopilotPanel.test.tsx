import { act, render, screen } from '@testing-library/react';
import { Profiler } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createStore } from '../../lib/store';
import type { ChatEntry } from './chat-entries';
import { createCopilotActions, type CopilotActions } from './copilot-actions';
import { applyCodeEvent } from './copilot-events';
import type { CopilotState } from './copilot-store';
import { CopilotPanel } from './CopilotPanel';
import type { FileModel, FilesState } from './file-model';
import type { SessionLink } from './session-link';

const drawn = vi.hoisted(() => ({ count: 0 }));
vi.mock('../../components/markdown/LazyMarkdownView', () => ({
  MarkdownView: ({ data }: { data?: string }) => {
    drawn.count += 1;
    return <p>{data}</p>;
  },
}));
vi.mock('../../voice/use-dictation', () => ({
  useDictation: () => ({ listening: false, toggle: () => undefined }),
}));

const actions: CopilotActions = {
  handleEvent: vi.fn(),
  dropEvents: vi.fn(),
  send: vi.fn(),
  answer: vi.fn(),
  undo: vi.fn(),
  newChat: vi.fn(),
  stop: vi.fn(),
  fetchProcs: vi.fn(),
  kill: vi.fn(),
  pollRun: vi.fn(),
};

describe('CopilotPanel during a long run', () => {
  it('draws the work strip line by line without drawing the conversation again', () => {
    const entries: ChatEntry[] = Array.from({ length: 50 }, (_, i) => ({
      kind: 'assistant',
      text: `answer ${String(i)}`,
    }));
    const copilot = createStore<CopilotState>({
      entries,
      running: true,
      activity: [],
      procs: [],
      input: '',
    });
    render(<CopilotPanel copilot={copilot} actions={actions} />);
    const before = drawn.count;
    expect(before).toBeGreaterThanOrEqual(50);

    const event = (payload: Record<string, unknown>) => {
      act(() => {
        copilot.set(
          (state) => applyCodeEvent(state, { session_id: 's', ...payload }, 's', []).state,
        );
      });
    };
    for (let i = 0; i < 20; i += 1) event({ event: 'status', text: `line ${String(i)}` });
    expect(screen.getByTestId('work-headline').textContent).toBe('line 19');
    expect(drawn.count, 'assistant entries drawn again for status lines').toBe(before);

    // A new entry is drawn, and the conversation with it.
    event({ event: 'assistant', text: 'answer 50' });
    expect(screen.getByText('answer 50')).toBeTruthy();
    expect(drawn.count, 'only the new entry is drawn').toBe(before + 1);
  });
});

describe('CopilotPanel under a burst of agent events', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it("takes a frame's events in one change and one render, drawing only the new entries", () => {
    vi.useFakeTimers({
      toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'setTimeout', 'clearTimeout'],
    });
    const copilot = createStore<CopilotState>({
      entries: Array.from({ length: 50 }, (_, i) => ({
        kind: 'assistant',
        text: `old ${String(i)}`,
      })),
      running: true,
      activity: [],
      procs: [],
      input: '',
    });
    const link = { current: { id: 's' }, call: vi.fn() } as unknown as SessionLink;
    const files = {
      store: createStore<Partial<FilesState>>({ tabs: [] }),
      refreshTree: vi.fn(),
    } as unknown as FileModel;
    const real = createCopilotActions(copilot, link, files);
    let changes = 0;
    copilot.subscribe(() => {
      changes += 1;
    });
    let renders = 0;
    render(
      <Profiler
        id="panel"
        onRender={() => {
          renders += 1;
        }}
      >
        <CopilotPanel copilot={copilot} actions={real} />
      </Profiler>,
    );
    const before = { renders, drawn: drawn.count };

    act(() => {
      for (let i = 0; i < 200; i += 1) {
        real.handleEvent(
          i % 10 === 9
            ? { session_id: 's', event: 'assistant', text: `step ${String(i)}` }
            : { session_id: 's', event: 'status', text: `line ${String(i)}` },
        );
      }
      real.handleEvent({ session_id: 'other', event: 'assistant', text: 'not mine' });
    });
    expect(changes, 'applied before the frame').toBe(0);
    act(() => {
      vi.advanceTimersToNextFrame();
    });
    expect(changes).toBe(1);
    expect(renders - before.renders).toBe(1);
    expect(drawn.count - before.drawn, 'the 20 new entries alone').toBe(20);
    expect(screen.getByTestId('work-headline').textContent).toBe('line 198');
    expect(copilot.get().activity).toHaveLength(180);
    expect(screen.queryByText('not mine')).toBeNull();
  });

  it("takes a finished run's transcript over the events still waiting for a frame", async () => {
    vi.useFakeTimers({
      toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'setTimeout', 'clearTimeout'],
    });
    const transcript = [{ kind: 'assistant', text: 'done' }];
    vi.spyOn(globalThis, 'fetch').mockResolvedValue(
      new Response(JSON.stringify({ ok: true, running: false, session_id: 's', transcript })),
    );
    const copilot = createStore<CopilotState>({
      entries: [],
      running: true,
      activity: [],
      procs: [],
      input: '',
    });
    const link = { current: { id: 's', root: '/p' }, call: vi.fn(), replace: vi.fn() };
    const files = {
      store: createStore<Partial<FilesState>>({ tabs: [] }),
      refreshTree: vi.fn(),
    } as unknown as FileModel;
    const real = createCopilotActions(copilot, link as unknown as SessionLink, files);
    real.handleEvent({ session_id: 's', event: 'assistant', text: 'done' });
    await real.pollRun();
    vi.advanceTimersToNextFrame();
    expect(copilot.get().entries).toEqual(transcript);
    expect(copilot.get().running).toBe(false);
  });
});
