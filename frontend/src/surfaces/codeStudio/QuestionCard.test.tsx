import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { QuestionCardData } from './chat-entries';
import { PlanCard } from './PlanCard';
import { QuestionCard } from './QuestionCard';

const ask = (card: QuestionCardData) => {
  const onAnswer = vi.fn();
  const view = render(<QuestionCard card={card} interactive onAnswer={onAnswer} />);
  return { onAnswer, view };
};
const port = (extra: Record<string, unknown> = {}) => ({
  questions: [{ question: 'Which port?', options: ['8080', '3000'], ...extra }],
});

describe('QuestionCard', () => {
  it('sends exactly "__approve__" or "__deny__" and shows 200 characters of the command', () => {
    const command = 'x'.repeat(250);
    for (const [button, send, shown] of [
      ['Allow & run', '__approve__', '✓ Approved: '],
      ['Deny', '__deny__', '✗ Declined: '],
    ] as const) {
      const { onAnswer, view } = ask({ kind: 'command_approval', command });
      fireEvent.click(screen.getByText(button));
      expect(onAnswer).toHaveBeenCalledWith(send, `${shown}\`${'x'.repeat(200)}\``);
      expect(screen.getByText('Response sent.')).toBeTruthy();
      view.unmount();
    }
  });

  it('answers a single choice at once', () => {
    const { onAnswer } = ask(port({ allow_free_text: false }));
    fireEvent.click(screen.getByText('8080'));
    expect(onAnswer).toHaveBeenCalledExactlyOnceWith('Q: Which port?\nA: 8080', '8080');
  });

  it('only selects when free text is allowed, and "Send answers" sends the composed text', () => {
    const { onAnswer } = ask(port());
    fireEvent.click(screen.getByText('8080'));
    expect(onAnswer).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText('Send answers'));
    expect(onAnswer).toHaveBeenCalledExactlyOnceWith(
      'Q: Which port?\nA: 8080',
      'Q: Which port?\nA: 8080',
    );
    expect(screen.getByText('Answers sent.')).toBeTruthy();
  });

  it('sends nothing while a question is unanswered, blank, or there are none', () => {
    const { onAnswer, view } = ask({ questions: [{ question: 'A?' }, { question: 'B?' }] });
    const [first, second] = screen.getAllByPlaceholderText('Type your answer…');
    if (!first || !second) throw new Error('two answer fields');
    fireEvent.change(first, { target: { value: 'yes' } });
    fireEvent.change(second, { target: { value: '   ' } });
    fireEvent.keyDown(first, { key: 'Enter' });
    fireEvent.click(screen.getByText('Send answers'));
    expect(onAnswer).not.toHaveBeenCalled();
    view.unmount();
    const none = ask({ questions: 'none' });
    fireEvent.click(screen.getByText('Send answers'));
    expect(none.onAnswer).not.toHaveBeenCalled();
  });

  it('keeps "Answers sent." once the entry turns resolved', () => {
    const onAnswer = vi.fn();
    const card = { questions: [{ question: 'Name?' }] };
    const view = render(<QuestionCard card={card} interactive onAnswer={onAnswer} />);
    fireEvent.change(screen.getByPlaceholderText('Type your answer…'), {
      target: { value: 'Ada' },
    });
    fireEvent.click(screen.getByText('Send answers'));
    view.rerender(<QuestionCard card={card} interactive={false} onAnswer={onAnswer} />);
    expect(screen.getByText('Answers sent.')).toBeTruthy();
    expect(onAnswer).toHaveBeenCalledOnce();
  });
});

describe('PlanCard', () => {
  it('counts done tasks and strikes every done title through', () => {
    render(
      <PlanCard
        plan={{ title: '', tasks: ['a', 'b', 'c'].map((title) => ({ title, status: 'done' })) }}
      />,
    );
    expect(screen.getByTestId('plan-count').textContent).toBe('3/3');
    expect(screen.getByText('Implementation plan')).toBeTruthy();
    for (const title of ['a', 'b', 'c'])
      expect(screen.getByText(title).className).toContain('line-through');
  });
});
