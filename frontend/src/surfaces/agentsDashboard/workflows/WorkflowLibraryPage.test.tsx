import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { stubAgent } from '../../../test-support/agent-stub';
import { COMPOSE_FAILED } from './library/ready-prompts';
import { LIBRARY_POLL_MS } from './library/useWorkflowLibrary';
import { WorkflowLibraryPage } from './WorkflowLibraryPage';

const LISTS = ['GET /api/workflow-graphs', 'GET /api/workflows', 'GET /api/workflows/recurring'];
const tabs = () => screen.getAllByRole('tab').map((tab) => tab.textContent);

describe('the workflow library', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('reads its three lists in turn every 3 s, and shrugs off wrong-typed replies', async () => {
    vi.useFakeTimers();
    const agent = stubAgent({
      'GET /api/workflow-graphs': {
        json: {
          graphs: [
            { id: 'g1', name: 'Brief', node_count: 'many', preview: { nodes: 'x', edges: [1] } },
            {
              id: 'g2',
              name: 'Inbox',
              node_count: 3,
              preview: { nodes: [{ id: 'n', position: 4 }] },
            },
            { name: 'no id' },
          ],
        },
      },
      'GET /api/workflows': { json: { active: [{ id: 'r1', steps: 'all' }, 5], history: {} } },
      'GET /api/workflows/recurring': { json: { schedules: 'daily' } },
    });
    render(<WorkflowLibraryPage />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(agent.calls).toEqual(LISTS);
    expect(screen.getAllByTestId('graph-card')).toHaveLength(2);
    expect(screen.getAllByTestId('graph-steps').map((e) => e.textContent)).toEqual([
      '0 steps',
      '2 steps',
    ]);
    expect(tabs()).toEqual(['Library (2)', 'Activity (1)', 'Schedules']);
    expect(screen.getAllByTestId('graph-preview')[0]?.textContent).toBe('empty');

    // A failed list stays as it was; a reply without its list empties it.
    agent.answer('GET /api/workflow-graphs', { status: 500 });
    agent.answer('GET /api/workflows', { json: 'not an object' });
    await act(() => vi.advanceTimersByTimeAsync(LIBRARY_POLL_MS));
    expect(agent.calls.slice(3)).toEqual(LISTS);
    expect(screen.getAllByTestId('graph-card')).toHaveLength(2);
    expect(tabs()).toEqual(['Library (2)', 'Activity', 'Schedules']);

    fireEvent.click(screen.getByRole('tab', { name: 'Activity' }));
    expect(screen.getByText('Nothing running right now.')).toBeTruthy();
    expect(screen.getByText('No run history yet.')).toBeTruthy();
  });

  it('reports a failed draft under the box and clears it on typing', async () => {
    const agent = stubAgent({
      'GET /api/workflow-graphs': { json: { graphs: [] } },
      'POST /api/workflow-graphs/compose': { json: { graph: 'not a graph' } },
    });
    render(<WorkflowLibraryPage />);
    expect(await screen.findByText('No workflows yet')).toBeTruthy();
    const box = screen.getByLabelText('Describe a workflow');
    fireEvent.keyDown(box, { key: 'Enter' });
    fireEvent.click(screen.getByRole('button', { name: /Watch my inbox/ }));
    expect((box as HTMLInputElement).value).toMatch(/^Every 30 minutes/);
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(await screen.findByText(COMPOSE_FAILED)).toBeTruthy();
    expect(agent.calls.filter((call) => call.includes('compose'))).toHaveLength(1);
    expect(agent.bodies[agent.calls.indexOf('POST /api/workflow-graphs/compose')]).toEqual({
      prompt: (box as HTMLInputElement).value,
    });
    fireEvent.change(box, { target: { value: 'x' } });
    expect(screen.queryByText(COMPOSE_FAILED)).toBeNull();
  });
});
