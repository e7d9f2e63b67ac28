import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { getStateClient } from '../../platform/state-client';
import { CrewWarRoom } from './CrewWarRoom';

vi.mock('../../platform/api-fetch', () => ({ apiFetch: vi.fn() }));

const fetchMock = vi.mocked(apiFetch);
const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });

/** The agent's answers by path, each used once; a promise answers when the test settles it. */
type Answer = Response | Error | Promise<Response>;
let answers: Map<string, Answer[]>;
const calls: { path: string; body: unknown }[] = [];

beforeEach(() => {
  answers = new Map();
  calls.length = 0;
  fetchMock.mockReset();
  fetchMock.mockImplementation((url, init) => {
    const path = (url instanceof Request ? url.url : String(url)).slice(baseUrl.length);
    calls.push({ path, body: typeof init?.body === 'string' ? JSON.parse(init.body) : undefined });
    const answer = answers.get(path)?.shift() ?? json({}, 404);
    return answer instanceof Error ? Promise.reject(answer) : Promise.resolve(answer);
  });
});

const answer = (path: string, ...replies: Answer[]) => answers.set(path, replies);
const emit = (type: string, payload: unknown) => {
  act(() => {
    getStateClient().dispatchLocalEvent({ type, payload });
  });
};
const click = async (name: string) => {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name }));
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
};
const stage = () => screen.getByTestId('crew-war-room').dataset.stage;
const nth = (label: string, index: number) => {
  const field = screen.getAllByLabelText(label)[index];
  if (!field) throw new Error(`no field ${label} ${String(index)}`);
  return field;
};
const members = () => screen.getAllByTestId('crew-member').map((m) => m.dataset.name);

async function toCrewStage(crew: unknown) {
  answer('/api/crew/assemble', json({ crew }));
  render(<CrewWarRoom />);
  fireEvent.change(screen.getByPlaceholderText(/go-to-market/), {
    target: { value: 'Launch the API' },
  });
  await click('Assemble crew');
}

const three = [
  { name: 'expert_1', role: 'One', icon: '1️⃣' },
  { name: 'expert_2', role: 'Two', icon: '2️⃣', existing: true },
  { name: 'expert_3', role: 'Three', icon: '3️⃣' },
];

describe('CrewWarRoom', () => {
  it('assembles, falls back to its own crew when the agent fails, and Back keeps what was typed', async () => {
    render(<CrewWarRoom />);
    expect(screen.getByRole('button', { name: 'Assemble crew' })).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByPlaceholderText(/go-to-market/), { target: { value: '  ' } });
    expect(screen.getByRole('button', { name: 'Assemble crew' })).toHaveProperty('disabled', true);
    let late: (r: Response) => void = () => undefined;
    answer('/api/crew/assemble', new Promise<Response>((resolve) => (late = resolve)));
    fireEvent.change(screen.getByPlaceholderText(/go-to-market/), { target: { value: 'Ship it' } });
    fireEvent.click(screen.getByRole('button', { name: 'Assemble crew' }));
    expect(screen.getByRole('button', { name: 'Assembling crew…' })).toHaveProperty(
      'disabled',
      true,
    );
    await act(async () => {
      late(json({ error: 'model down' }, 500));
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(calls[0]).toEqual({ path: '/api/crew/assemble', body: { goal: 'Ship it' } });
    expect(stage()).toBe('crew');
    expect(screen.getByTestId('crew-size').textContent).toBe('Proposed crew (2)');
    expect(screen.getAllByLabelText('Role').map((f) => (f as HTMLInputElement).value)).toEqual([
      'Specialist',
      'Validator',
    ]);
    expect(screen.getAllByLabelText('Icon').map((f) => (f as HTMLInputElement).value)).toEqual([
      '🧠',
      '✅',
    ]);

    await click('Back');
    expect(screen.getByPlaceholderText<HTMLTextAreaElement>(/go-to-market/).value).toBe('Ship it');
    answer('/api/crew/assemble', json({ crew: three }));
    await click('Assemble crew');
    expect(members()).toEqual(['expert_1', 'expert_2', 'expert_3']);
    expect(screen.getByText('★ existing persona')).toBeTruthy();
  });

  it('shows an empty proposal with Start disabled, and adds the smallest free name after a removal', async () => {
    await toCrewStage(undefined);
    expect(screen.getByTestId('crew-size').textContent).toBe('Proposed crew (0)');
    expect(screen.getByRole('button', { name: 'Start war room' })).toHaveProperty('disabled', true);
    await click('Back');
    answer('/api/crew/assemble', json({ crew: three }));
    await click('Assemble crew');
    await click('Remove Two');
    await click('Add expert');
    expect(members()).toEqual(['expert_1', 'expert_3', 'expert_2']);
    expect(screen.getAllByLabelText('Role').map((f) => (f as HTMLInputElement).value)).toEqual([
      'One',
      'Three',
      'New Expert',
    ]);
  });

  it('keeps the crew stage when the run fails', async () => {
    await toCrewStage(three);
    answer('/api/crew/run', json({}, 500), new Error('Failed to fetch'), new Response('not json'));
    for (let i = 0; i < 3; i += 1) {
      await click('Start war room');
      expect(stage()).toBe('crew');
    }
  });

  it('applies events of the new run before its answer, then only those of its own session', async () => {
    await toCrewStage(three);
    let late: (r: Response) => void = () => undefined;
    answer('/api/crew/run', new Promise<Response>((resolve) => (late = resolve)));
    fireEvent.change(nth('Goal', 0), { target: { value: 'Costs' } });
    fireEvent.click(screen.getByRole('button', { name: 'Start war room' }));
    emit('crew_status', { expert: 'expert_1', status: 'working', session_id: 's/1' });
    emit('crew_message', {
      expert: 'expert_1',
      role: 'One',
      text: 'early',
      kind: 'plan',
      session_id: 'other',
    });
    await act(async () => {
      late(json({ session_id: 's/1' }));
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(calls.at(-1)?.body).toEqual({
      goal: 'Launch the API',
      crew: [{ ...three[0], goal: 'Costs' }, three[1], three[2]],
    });
    expect(stage()).toBe('session');
    emit('crew_message', { expert: 'expert_2', text: 'not ours', session_id: 'other' });
    emit('crew_message', { expert: 'expert_2', text: 'ours', kind: 'validate' });
    emit('crew_phase', { phase: 'validate', session_id: 's/1' });
    emit('crew_tool_call', { expert: 'expert_2', tool: 'grep', args: { q: 1 } });

    expect(screen.getAllByTestId('crew-feed-entry').map((e) => e.textContent)).toEqual([
      '🤖Oneplanearly',
      // No role in the event: the expert's name stands in.
      '🤖expert_2validateours',
      'grep {"q":1}',
    ]);
    expect(screen.getAllByTestId('crew-status').map((s) => s.textContent)).toEqual([
      'working',
      'idle',
      'idle',
    ]);
    expect(screen.getAllByTestId('crew-row').map((r) => r.dataset.busy)).toEqual([
      'true',
      'false',
      'false',
    ]);
    const current = screen
      .getAllByTestId('crew-phase-chip')
      .filter((c) => c.dataset.current === 'true');
    expect(current.map((c) => c.textContent)).toEqual(['Validate']);

    answer('/api/crew/s%2F1/stop', json({ success: true }));
    await click('Stop');
    expect(calls.at(-1)?.path).toBe('/api/crew/s%2F1/stop');
    expect(screen.getByRole('button', { name: 'Stop' })).toBeTruthy();
    emit('crew_session_completed', { session_id: 'other' });
    expect(screen.getByRole('button', { name: 'Stop' })).toBeTruthy();
    emit('crew_session_completed', { session_id: 's/1' });
    expect(screen.queryByRole('button', { name: 'Stop' })).toBeNull();
    expect(screen.getByText('Session ended.')).toBeTruthy();
    emit('crew_deliverable', { markdown: '# Plan\n\n<script>bad()</script>' });
    expect(screen.queryByText('Session ended.')).toBeNull();
    const box = screen.getByTestId('crew-deliverable');
    expect(box.querySelector('h1')?.textContent).toBe('Plan');
    expect(box.querySelector('script')).toBeNull();

    await click('Back');
    expect(stage()).toBe('crew');
    expect(members()).toEqual(['expert_1', 'expert_2', 'expert_3']);
  });
});
