import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { TaskConversation } from './TaskConversation';
import type { PlanStage, TaskMessage } from './task-thread';

const NO_PLAN: PlanStage[] = [];

// Each answer's Markdown view, counted as it draws.
const drawn = vi.hoisted(() => [] as string[]);
vi.mock('../../../../../components/markdown/LazyMarkdownView', () => ({
  MarkdownView: ({ data }: { data?: string }) => {
    drawn.push(data ?? '');
    return <p>{data}</p>;
  },
}));

// A thread as each read of it arrives: new objects every time, the same texts.
const thread = (answers: number): TaskMessage[] =>
  Array.from({ length: answers }, (_, n) => [
    { role: 'user', content: `question ${String(n)}`, hasToolCalls: false },
    { role: 'assistant', content: '', hasToolCalls: true },
    { role: 'tool', content: 'result', hasToolCalls: false },
    { role: 'assistant', content: `answer ${String(n)}`, hasToolCalls: false },
  ]).flat();

describe('the task conversation', () => {
  it('draws only what is new in a thread read again, and nothing when only its parent draws', () => {
    const first = thread(50);
    const view = render(<TaskConversation agentName="Scout" messages={first} plan={NO_PLAN} />);
    expect(drawn).toHaveLength(50);

    // The chat drew again (a key typed into its message field): same thread, same plan.
    drawn.length = 0;
    view.rerender(<TaskConversation agentName="Scout" messages={first} plan={NO_PLAN} />);
    expect(drawn).toEqual([]);

    // A thread_update read the thread again, one answer longer.
    view.rerender(<TaskConversation agentName="Scout" messages={thread(51)} plan={NO_PLAN} />);
    expect(drawn).toEqual(['answer 50']);
    expect(screen.getAllByText(/^answer /)).toHaveLength(51);
    expect(document.querySelectorAll('[data-role="user"]')).toHaveLength(51);
  });
});
