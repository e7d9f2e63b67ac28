import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { stubAgent, type AgentStub } from '../../test-support/agent-stub';
import { HistoryTab } from './HistoryTab';
import { KeywordListEditor } from './KeywordListEditor';
import { createNotificationFeed } from './notification-feed';

let agent: AgentStub;

beforeEach(() => {
  agent = stubAgent();
});

describe('KeywordListEditor', () => {
  it.each([
    ['Enter', ' Promo ', [], [['promo']]],
    ['Enter', 'PROMO', ['promo'], []],
    ['Enter', '   ', [], []],
    ['blur', 'Sale', ['promo'], [['promo', 'sale']]],
  ] as const)('on %s takes %j to %j as %j', (how, typed, keywords, calls) => {
    const onChange = vi.fn();
    render(<KeywordListEditor title="Spam" color="red" keywords={keywords} onChange={onChange} />);
    const input = screen.getByPlaceholderText('Add keyword, press Enter…');
    fireEvent.change(input, { target: { value: typed } });
    if (how === 'Enter') fireEvent.keyDown(input, { key: 'Enter' });
    else fireEvent.blur(input);
    expect(onChange.mock.calls).toEqual(calls.map((list) => [list]));
    expect((input as HTMLInputElement).value).toBe('');
  });

  it('removes a chip by its button and says "None yet" when empty', () => {
    const onChange = vi.fn();
    const { rerender } = render(
      <KeywordListEditor title="Spam" color="red" keywords={['a', 'b']} onChange={onChange} />,
    );
    fireEvent.click(screen.getByTitle('Remove "a"'));
    expect(onChange).toHaveBeenCalledWith(['b']);
    rerender(<KeywordListEditor title="Spam" color="red" keywords={[]} onChange={onChange} />);
    expect(screen.getByText('None yet')).toBeTruthy();
  });
});

function History() {
  const [feed] = useState(() => {
    const made = createNotificationFeed();
    made.records.set([
      { id: 1, title: 'One', is_read: false, timestamp: 0 },
      { id: 'two', title: 'Two', is_read: false, timestamp: 0 },
    ]);
    return made;
  });
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  return (
    <HistoryTab
      feed={feed}
      records={feed.records.get()}
      selected={selected}
      setSelected={setSelected}
    />
  );
}

describe('summarising the selection', () => {
  it.each([
    ['an error reply without its text', { json: { status: 'error' } }, 'Summarization failed'],
    [
      'an error reply with its text',
      { status: 500, json: { status: 'error', error: 'No model' } },
      'No model',
    ],
    ['a thrown failure', new Error('socket gone'), 'Summarization failed: socket gone'],
  ])('shows %s and keeps the selection', async (_name, reply, line) => {
    agent.answer('POST /api/notifications/summarize', reply);
    render(<History />);
    fireEvent.click(screen.getByText('One'));
    fireEvent.click(screen.getByText('Two'));
    fireEvent.click(screen.getByText('Summarize 2 selected'));
    expect(await screen.findByTestId('summarize-error')).toHaveProperty('textContent', line);
    expect(screen.getByTestId('summarize').textContent).toBe('Summarize 2 selected');
    expect(agent.bodies.at(-1)).toEqual({ ids: [1, 'two'] });
  });

  it('clears the selection on success', async () => {
    render(<History />);
    fireEvent.click(screen.getByText('One'));
    fireEvent.click(screen.getByText('Summarize 1 selected'));
    await waitFor(() => {
      expect(screen.queryByTestId('summarize')).toBeNull();
    });
    expect(screen.queryByTestId('summarize-error')).toBeNull();
  });
});
