import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { baseUrl } from '../../../../platform/api-base';
import { getStateClient } from '../../../../platform/state-client';
import { McpDirectory } from './McpDirectory';

const CATALOG = [
  { id: 'github', name: 'GitHub', developer: 'GitHub', badge: 'official', popularity: 2_000_000 },
  {
    id: 'acme',
    name: 'acme tools',
    developer: 'Acme',
    transport: 'http',
    url: 'https://mcp.acme.test',
  },
  { id: 'ok', name: 'Okay', developer: 'Ok Inc' },
  { id: 'late', name: 'Late', developer: 'Slow' },
  {
    id: 'links',
    name: 'Links',
    developer: 'L',
    oauth_client_required: true,
    needs_client_setup: true,
    oauth_setup_url: 'file:///etc/passwd',
    links: {
      docs: 'https://docs.test/x',
      support: 'mailto:help@l.test',
      privacy: 'javascript:alert(1)',
    },
  },
];

/** The agent: the catalog above, and per connector the answer to its connect (an Error throws). */
function stubAgent(answers: Record<string, unknown>) {
  const calls: { route: string; body: unknown }[] = [];
  vi.stubGlobal('fetch', (input: string, init?: RequestInit) => {
    const route = `${init?.method ?? 'GET'} ${input.slice(baseUrl.length)}`;
    const body =
      typeof init?.body === 'string' ? (JSON.parse(init.body) as { id?: string }) : undefined;
    calls.push({ route, body });
    if (route === 'GET /api/mcp/catalog') {
      return Promise.resolve(new Response(JSON.stringify({ servers: CATALOG })));
    }
    const answer = answers[body?.id ?? ''];
    if (answer instanceof Error) return Promise.reject(answer);
    return Promise.resolve(
      new Response(typeof answer === 'string' ? answer : JSON.stringify(answer ?? {})),
    );
  });
  return { calls, count: (route: string) => calls.filter((call) => call.route === route).length };
}

const card = (id: string) => {
  const found = document.querySelector<HTMLElement>(`[data-connector="${id}"]`);
  if (!found) throw new Error(`no card ${id}`);
  return found;
};
const chipOf = (id: string) =>
  card(id).querySelector('[data-status-chip]')?.getAttribute('data-status-chip');
const emit = (type: string, payload: unknown) => {
  act(() => {
    getStateClient().dispatchLocalEvent({ type, payload });
  });
};

describe('the connector directory', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('connects by the reply order: a sign-in, a success that reloads, a failure, a throw', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const agent = stubAgent({
      acme: { pending_auth: true, success: true },
      ok: { success: true },
      github: { success: false },
      late: new TypeError('Failed to fetch'),
    });
    render(<McpDirectory />);
    await screen.findByText('GitHub');
    expect(within(card('github')).getByText(/2\.0M/)).toBeTruthy();
    expect(card('github').querySelector('[data-logo]')?.getAttribute('data-logo')).toBe('mark');
    expect(card('acme').querySelector('[data-logo]')?.textContent).toBe('A');

    for (const id of ['acme', 'ok', 'github', 'late']) {
      fireEvent.click(within(card(id)).getByTitle('Connect'));
    }
    await waitFor(() => {
      expect(chipOf('late')).toBe('Failed');
    });
    expect(chipOf('acme')).toBe('Signing in…');
    expect(chipOf('github')).toBe('Failed');
    expect(chipOf('ok')).toBeUndefined();
    expect(agent.count('GET /api/mcp/catalog')).toBe(2);
    expect(within(card('acme')).getByTitle('Connect').hasAttribute('disabled')).toBe(true);

    // Events without a text server are dropped; an outcome clears the status.
    emit('MCP_CONNECTED', { server: 7 });
    expect(chipOf('acme')).toBe('Signing in…');
    emit('MCP_CONNECTED', { server: 'acme' });
    await waitFor(() => {
      expect(chipOf('acme')).toBeUndefined();
    });
  });

  it('filters key by key by hiding cards, never rebuilding one', async () => {
    stubAgent({});
    render(<McpDirectory />);
    await screen.findByText('GitHub');
    const before = new Map(CATALOG.map(({ id }) => [id, card(id)]));
    const shown = () =>
      [...document.querySelectorAll<HTMLElement>('[data-connector]')]
        .filter((c) => !c.closest('[hidden]'))
        .map((c) => c.dataset.connector);
    const search = screen.getByLabelText('Search connectors…');
    const none = () => screen.queryByText('No connectors match your search.') !== null;
    for (const [typed, ids] of [
      ['a', ['acme', 'ok', 'late']],
      ['ac', ['acme']],
      ['acz', []],
      ['ac', ['acme']],
      ['', ['github', 'acme', 'ok', 'late', 'links']],
    ] as const) {
      fireEvent.change(search, { target: { value: typed } });
      expect(shown(), typed).toEqual(ids);
      expect(none(), typed).toBe(ids.length === 0);
    }
    for (const [id, element] of before) expect(card(id), id).toBe(element);
  });

  it('opens outside only web and mail links; a setup entry opens its detail page', async () => {
    stubAgent({});
    const opened = vi.spyOn(window, 'open').mockImplementation(() => null);
    render(<McpDirectory />);
    await screen.findByText('Links');
    fireEvent.click(within(card('links')).getByTitle('Setup required'));
    await screen.findByTestId('client-setup');
    for (const label of ['Documentation', 'Support', 'Privacy Policy', 'Create the OAuth App']) {
      fireEvent.click(screen.getByText(label));
    }
    expect(opened.mock.calls.map((call) => call[0])).toEqual([
      'https://docs.test/x',
      'mailto:help@l.test',
    ]);
  });

  it('shows a sign-in until its own outcome; leaving the tab sends the cancel', async () => {
    const agent = stubAgent({});
    const view = render(<McpDirectory />);
    await screen.findByText('GitHub');
    emit('OAUTH_AUTHORIZE', { server: 'acme', url: 'https://auth.acme.test/sign-in' });
    expect(await screen.findByText('Sign in to Acme')).toBeTruthy();
    expect(screen.getByText('Loading sign-in…')).toBeTruthy();
    emit('MCP_CONNECT_FAILED', { server: 'github' });
    expect(screen.getByText('Sign in to Acme')).toBeTruthy();
    expect(chipOf('github')).toBe('Failed');
    emit('MCP_CONNECTED', { server: 'acme' });
    await waitFor(() => {
      expect(screen.queryByText('Sign in to Acme')).toBeNull();
    });
    expect(agent.count('POST /api/mcp/oauth/cancel')).toBe(0);

    emit('OAUTH_AUTHORIZE', { server: 'acme', url: 'https://auth.acme.test/again' });
    await screen.findByText('Sign in to Acme');
    view.unmount();
    await waitFor(() => {
      expect(agent.count('POST /api/mcp/oauth/cancel')).toBe(1);
    });
    expect(agent.calls.at(-1)?.body).toEqual({ server: 'acme' });
  });
});
