import { act, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { createStore } from '../../lib/store';
import type { ChatEntry } from './chat-entries';
import type { CopilotActions } from './copilot-actions';
import { applyCodeEvent } from './copilot-events';
import type { CopilotState } from './copilot-store';
import { CopilotPanel } from './CopilotPanel';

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
    expect(drawn.count).toBeGreaterThan(before);
  });
});
