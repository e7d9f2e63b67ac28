import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { stubAgent } from '../../test-support/agent-stub';
import { WorkflowWizard } from './WorkflowWizard';
import { WELCOME, newWorkflowId, readWizardReply } from './wizard-api';

const START = 'POST /api/workflows/wizard/start';
const CHAT = 'POST /api/workflows/wizard/chat';
const agentTexts = () => screen.queryAllByTestId('wizard-agent').map((e) => e.textContent);

async function typeAndSend(text: string) {
  const input = screen.getByPlaceholderText(
    'Describe the next step (e.g., "Email the results")...',
  );
  for (const char of text)
    fireEvent.change(input, { target: { value: `${(input as HTMLInputElement).value}${char}` } });
  fireEvent.keyDown(input, { key: 'Enter' });
  await act(() => Promise.resolve());
}

describe('the workflow wizard', () => {
  beforeAll(() => {
    // jsdom lays nothing out, so it has no scrolling into view.
    Element.prototype.scrollIntoView = vi.fn();
  });

  it.each([
    [
      { type: 'wizard_finished', workflow: { steps: [{ a: 1 }] } },
      { kind: 'finished', steps: [{ a: 1 }] },
    ],
    [
      { type: 'wizard_finished', workflow: 'x' },
      { kind: 'finished', steps: [] },
    ],
    [{ content: 'Next?' }, { kind: 'message', text: 'Next?', card: null }],
    [
      { message: 'Hm', content: 7 },
      { kind: 'message', text: 'Hm', card: null },
    ],
    [
      {
        content: 'ok',
        component: { data: { agent: 'Mailer', action: 'send', needs_human: true } },
      },
      { kind: 'message', text: 'ok', card: { agent: 'Mailer', action: 'send', needsHuman: true } },
    ],
    [{ component: { data: 'x' } }, { kind: 'message', text: '', card: null }],
  ])('reads %j', (body, want) => {
    expect(readWizardReply(body)).toEqual(want);
  });

  it('counts a reply that is not an object as a failed chat, and names new workflows', () => {
    for (const body of [null, [], 'text', 3]) expect(() => readWizardReply(body)).toThrow();
    expect(newWorkflowId(1700000000000, 0.9999)).toBe('wf_1700000000000_999');
    expect(newWorkflowId()).toMatch(/^wf_\d+_\d{1,3}$/);
  });

  it('starts, chats, shows the step card, reports a refused chat and saves when finished', async () => {
    const agent = stubAgent({
      [START]: { json: { session_id: 's1' } },
      [CHAT]: {
        json: { content: 'Got it.', component: { data: { agent: 'Mailer', action: 'send mail' } } },
      },
    });
    const saved = vi.fn();
    render(<WorkflowWizard onSaved={saved} />);
    await waitFor(() => {
      expect(agentTexts()).toEqual([WELCOME]);
    });

    await typeAndSend('Email me');
    await waitFor(() => {
      expect(agentTexts()).toHaveLength(2);
    });
    expect(agent.bodies[1]).toEqual({ session_id: 's1', message: 'Email me' });
    expect(screen.getByTestId('wizard-card').textContent).toBe('Agent: MailerAction: send mail');

    agent.answer(CHAT, { status: 500, json: { detail: 'model down' } });
    await typeAndSend('again');
    await waitFor(() => {
      expect(agentTexts().at(-1)).toBe('Sorry, an error occurred: {"detail":"model down"}');
    });

    agent.answer(CHAT, { json: { type: 'wizard_finished', workflow: { steps: ['a', 'b'] } } });
    fireEvent.click(screen.getByRole('button', { name: 'Finish & Save' }));
    await waitFor(() => {
      expect(saved).toHaveBeenCalledOnce();
    });
    expect(agent.bodies.at(-2)).toEqual({ session_id: 's1', message: 'Finish workflow' });
    const save = agent.bodies.at(-1) as { workflow_id: string; steps: unknown[] };
    expect(agent.calls.at(-1)).toBe('POST /api/workflows');
    expect(save.workflow_id).toMatch(/^wf_\d+_\d{1,3}$/);
    expect(save.steps).toEqual(['a', 'b']);
    expect(screen.getAllByTestId('wizard-user').map((e) => e.textContent)).toEqual([
      'Email me',
      'again',
      'Finish workflow',
    ]);
  });

  it('cancels when the start is refused, and sends nothing blank', async () => {
    const agent = stubAgent({ [START]: { status: 503 } });
    const cancelled = vi.fn();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<WorkflowWizard onCancel={cancelled} />);
    await waitFor(() => {
      expect(cancelled).toHaveBeenCalledOnce();
    });
    await typeAndSend('   ');
    expect(agent.calls).toEqual([START]);
  });
});
