import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { stubAgent } from '../../test-support/agent-stub';
import AgentsDashboard from './AgentsDashboard';
import { tabOf } from './dashboard-tabs';

const base = { id: 'agentsDashboard', zIndex: 21, onClose: () => undefined } as const;
const dashboard = (initialTab: string | undefined) => (
  <AgentsDashboard {...base} onFocus={() => undefined} initialTab={initialTab} />
);
const tabs = () =>
  [...document.querySelectorAll('nav[aria-label="Dashboard"] button[data-tab]')].map(
    (b) => b.getAttribute('aria-label') ?? '',
  );
const current = () => document.querySelector('[aria-current="page"]')?.getAttribute('data-tab');

describe('the agents dashboard frame', () => {
  it.each([
    [undefined, 'overview'],
    ['settings', 'settings'],
    ['mcp servers', 'mcpServers'],
    ['startup cards', 'startupCards'],
    [' Agents ', 'agents'],
    ['nope', 'overview'],
    ['', 'overview'],
    [42, 'overview'],
    [{ tab: 'settings' }, 'overview'],
  ])('opens on %j as %s', (param, id) => {
    expect(tabOf(param).id).toBe(id);
  });

  it('lists the eight tabs in order, collapses, and follows the open parameter', async () => {
    stubAgent({ 'GET /api/agents': { json: { agents: [] } } });
    const view = render(dashboard(undefined));
    expect(tabs()).toEqual([
      'Overview',
      'Agents',
      'Workflows',
      'Plugins',
      'Skills',
      'MCP Servers',
      'Startup Cards',
      'Settings',
    ]);
    expect(screen.getByText('DevodIZ')).toBeTruthy();
    expect(current()).toBe('overview');
    await screen.findByRole('heading', { name: 'System Overview' });

    fireEvent.click(screen.getByTitle('Collapse'));
    expect(screen.queryByText('DevodIZ')).toBeNull();
    expect(screen.getByTitle('Startup Cards').getAttribute('data-tab')).toBe('startupCards');
    fireEvent.click(screen.getByTitle('Expand'));
    expect(screen.getByText('DevodIZ')).toBeTruthy();

    // Only the selected page is mounted.
    fireEvent.click(screen.getByRole('button', { name: 'Startup Cards' }));
    await screen.findByRole('heading', { name: 'Startup Cards' });
    expect(screen.queryByRole('heading', { name: 'System Overview' })).toBeNull();

    view.rerender(dashboard('settings'));
    await screen.findByRole('heading', { name: 'Settings' });
    expect(current()).toBe('settings');
    view.rerender(dashboard('nope'));
    await screen.findByRole('heading', { name: 'System Overview' });
  });

  it('hands the Plugins tab the records that are not MCP servers', async () => {
    stubAgent({
      'GET /api/agents': {
        json: {
          agents: [
            { name: 'core', type: 'native', active: true },
            { name: 'tracker', type: 'external', active: true },
            'junk',
            { name: 'mine', type: 'custom' },
          ],
        },
      },
    });
    render(dashboard('plugins'));
    await screen.findByText('1 Active', undefined, { timeout: 10_000 });
    expect(
      [...document.querySelectorAll('[data-testid="plugin-card"]')].map((c) =>
        c.getAttribute('data-plugin'),
      ),
    ).toEqual(['core', 'mine']);
  });

  it('logs a failed agents list and shows the Plugins tab empty', async () => {
    const agent = stubAgent({ 'GET /api/agents': new TypeError('agent down') });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(dashboard('plugins'));
    await waitFor(() => {
      expect(logged).toHaveBeenCalledWith('Error fetching agents:', expect.any(TypeError));
    });
    expect(agent.calls).toEqual(['GET /api/agents']);
    // The tab's chunk loads on first use: under a loaded machine that can take seconds.
    await screen.findByText('0 Active', undefined, { timeout: 10_000 });
    expect(screen.getByText('Connect Plugin')).toBeTruthy();
  });
});
