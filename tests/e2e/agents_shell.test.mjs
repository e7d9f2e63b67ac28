// The agents dashboard in the real shell, full screen at 1280 × 800 and at 1920 × 1080, with the
// stand-in agent on its socket: an open command from the agent shows the Agents tab, an agent
// is created in the editor (its name and task typed key by key, a tool found through the
// picker's search and ticked) and its card shows in the grid, whose columns stay at least
// 320 px wide. The tab with the new card is kept as build/artifacts/agents-dashboard.png and
// agents-dashboard-1920x1080.png.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

// What the page may take, under a loaded machine: the event stream to open, the dashboard and
// its lists to load, and one step of the editor (a click or a field typed) to show.
const STREAM_MS = 20_000;
const TAB_MS = 20_000;
const STEP_MS = 10_000;

// The stand-in's tool providers: a plugin and an MCP server.
const RECORDS = [
  {
    name: 'core',
    type: 'native',
    tools: ['web_search', 'fetch_url'],
    tool_details: [
      { name: 'web_search', description: 'Search the web' },
      { name: 'fetch_url', description: 'Fetch a page' },
    ],
  },
  {
    name: 'mailer',
    type: 'external',
    tools: ['read_inbox', 'SEND_EMAIL'],
    tool_details: [
      { name: 'read_inbox', description: 'Read the inbox' },
      { name: 'SEND_EMAIL', description: 'Send an email' },
    ],
  },
];

const EDITOR = 'dialog[aria-label="Create Specialized Agent"]';
const PROMPT = 'Sort the new mail of the morning into urgent and later.';

for (const [screen, shot] of [
  ['1280x800', 'agents-dashboard.png'],
  ['1920x1080', 'agents-dashboard-1920x1080.png'],
]) {
  describe(`agents dashboard in the real shell at ${screen}`, { timeout: 120_000 }, () => {
    it('opens on the agent’s command, creates an agent in the editor and shows its card', async () => {
      const desktop = await startRealDesktop(`agents-shell-${screen}`, {
        screen,
        beforeShell: (agent) => agent.control('agents', { agents: RECORDS }),
      });
      try {
        const { agent, session } = desktop;
        const exec = (fn, ...args) => session.exec(fn, ...args);
        const until = (fn, arg, what, timeout = STEP_MS) =>
          waitFor(() => exec(fn, arg), { timeout, interval: 100, what });
        const byXpath = async (xpath) =>
          Object.values(
            await session.request('POST', '/element', { using: 'xpath', value: xpath }),
          )[0];
        const click = async (css) => session.click(await session.find(css));
        const type = async (css, text) =>
          session.request('POST', `/element/${await session.find(css)}/value`, { text });

        await waitFor(async () => (await agent.state()).event_streams >= 1, {
          timeout: STREAM_MS,
          what: "the shell's event stream",
        });
        await agent.emit('UI_COMMAND', {
          surface: 'agentsDashboard',
          action: 'open',
          params: { tab: 'agents' },
        });
        await until(
          () => document.body.textContent.includes('No specialized agents yet'),
          null,
          'the empty Agents tab',
          TAB_MS,
        );
        const [width, height] = screen.split('x').map(Number);
        assert.deepEqual(await exec(() => [window.innerWidth, window.innerHeight]), [
          width,
          height,
        ]);

        await session.click(await byXpath('//button[normalize-space()="Create your first agent"]'));
        await until((css) => document.querySelector(css)?.open, EDITOR, 'the editor');
        await type(`${EDITOR} input[placeholder="e.g. Daily Tech Summarizer"]`, 'Inbox Triage');
        await type(`${EDITOR} #agent-prompt`, PROMPT);
        await click(`${EDITOR} [data-testid="tool-picker-toggle"]`);
        await until(
          () => document.activeElement?.getAttribute('aria-label') === 'Search tools or plugins',
          null,
          'the focused tool search',
        );
        await type('input[aria-label="Search tools or plugins"]', 'inbox');
        const providers = await until(
          () => {
            const shown = [
              ...document.querySelectorAll('[data-testid="tool-provider"]:not([hidden])'),
            ];
            return shown.length === 1 && shown.map((p) => p.textContent);
          },
          null,
          'the search narrowed to one provider',
        );
        assert.match(providers[0], /^mailerToggle Allread_inbox/);
        await session.click(await byXpath(`//label[.//span[text()="read_inbox"]]//input`));
        await session.click(await byXpath(`//dialog//button[normalize-space()="Create Agent"]`));

        const card = await until(
          () => {
            const found = document.querySelector('[data-testid="agent-card"]');
            return (
              found &&
              !document.querySelector('dialog[open]') && {
                name: found.querySelector('h3').textContent,
                schedule: found.querySelector('[data-testid="agent-schedule"]').textContent,
                tools: found.textContent.includes('1 Tools'),
              }
            );
          },
          null,
          'the new card in place of the editor',
          TAB_MS,
        );
        assert.deepEqual(card, {
          name: 'Inbox Triage',
          schedule: 'Manual trigger only',
          tools: true,
        });
        const posted = (await agent.requestsTo('/api/specialized-agents'))
          .filter((r) => r.method === 'POST')
          .map((r) => JSON.parse(r.body));
        assert.deepEqual(posted, [
          {
            name: 'Inbox Triage',
            prompt: PROMPT,
            allowed_tools: ['read_inbox'],
            approval_tools: [],
            schedule: '',
            icon: 'Bot',
            max_iterations: 30,
            planning: true,
          },
        ]);
        // The grid's columns share the width and are never narrower than a card needs.
        const columns = await exec(() =>
          getComputedStyle(document.querySelector('[data-testid="agent-card"]').parentElement)
            .gridTemplateColumns.split(' ')
            .map(parseFloat),
        );
        assert.ok(columns.length >= 2, `${columns.length} columns at ${screen}`);
        assert.ok(
          columns.every((w) => w >= 320),
          `columns ${columns.join(', ')} at ${screen}`,
        );
        await desktop.screenshot(shot);
      } finally {
        await desktop.stop();
      }
    });
  });
}
