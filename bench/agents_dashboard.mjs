// The agents dashboard's Agents tab with 200 specialized agents and 50 tool providers of 40
// tools each (35 plugins, 15 MCP servers: 2,000 tools), in Chromium (the interface's test build
// against the stand-in agent): the time from the click on "Agents" to the frame after the one
// that holds all 200 cards (the tab loads both lists anew each time), then, in the editor of a
// new agent, the tool picker's search typed key by key ("calendar", then erased), each
// keystroke timed to the filtered list laid out ("work") and to the frame after it ("frame").
//   unshare -n bash -c 'ip link set lo up; node bench/agents_dashboard.mjs [ROUNDS]'
//   AGENT_BIN and FRONTEND_DIST as for the suites. Goal: work ≤ 16 ms per keystroke.
// Prints one JSON line: the figures and the load average before and after.
// Measured on the shared 8-core machine (load average 24-31), medians of three runs alternating
// the interface before and after its picker kept its rows, in ms: keystroke work 59.7 → 29.6
// median, 747 → 1096 p95, 1350 → 1450 worst (the key that brings back all 2,000 rows: the
// style and layout of the rows shown again, which only drawing the rows in view would avoid);
// the grid 3327 → 1971 (unchanged code: the machine's spread). The frame figures (about 1 s)
// are Chromium's software compositor drawing the backdrop blurs of the chat bar and the
// taskbar under the dashboard again for every changed frame: without them a frame is 16.7 ms.
import { until } from '../tests/e2e/lib/frontend-page.mjs';
import { spread } from './lib/figures.mjs';
import { benchDashboard } from './lib/page-bench.mjs';
import {
  keystrokeFigures,
  rounded,
  timeClickUntilShown,
  typeAndErase,
} from './lib/page-timing.mjs';

const ROUNDS = Number(process.argv[2] ?? 5);
const AGENTS = 200;
const PROVIDERS = 50;
const MCP_SERVERS = 15;
const TOOLS = 40;
const QUERY = 'calendar';

const VERBS = ['read', 'list', 'create', 'update', 'delete', 'search', 'send', 'sync'];
const THINGS = ['calendar', 'event', 'message', 'file', 'issue', 'contact', 'note', 'task'];
const SCHEDULES = ['', 'hourly', 'daily:07:15', 'custom:45'];

// Provider p's tools: every verb over every thing, numbered, each with a sentence about it.
const providers = Array.from({ length: PROVIDERS }, (_, p) => {
  const tools = Array.from({ length: TOOLS }, (_, t) => ({
    name: `${VERBS[t % VERBS.length]}_${THINGS[(t + p) % THINGS.length]}_${t}`,
    description: `${VERBS[t % VERBS.length]} one ${THINGS[(t + p) % THINGS.length]} of the account`,
  }));
  return {
    name: p < PROVIDERS - MCP_SERVERS ? `plugin-${p}` : `server-${p}`,
    type: p < PROVIDERS - MCP_SERVERS ? (p % 2 ? 'custom' : 'native') : 'external',
    tools: tools.map((tool) => tool.name),
    tool_details: tools,
  };
});
const agents = Array.from({ length: AGENTS }, (_, i) => ({
  id: `bench-${i}`,
  name: `Agent ${i}`,
  prompt:
    `You watch the ${THINGS[i % THINGS.length]} of team ${i}. Each run, read what changed, ` +
    'write a short summary of it, and send it to the team. When done, call finish_task.',
  schedule: SCHEDULES[i % SCHEDULES.length],
  allowed_tools: providers[i % PROVIDERS].tools.slice(0, 1 + (i % 6)),
  approval_tools: [],
}));

// The picker's rule: a tool shows when its name, its description or its provider's name holds
// the search, case aside.
const toolsShown = (search) => {
  const wanted = search.toLowerCase();
  return providers.reduce(
    (sum, p) =>
      sum +
      (p.name.toLowerCase().includes(wanted)
        ? p.tools.length
        : p.tool_details.filter(
            (t) =>
              t.name.toLowerCase().includes(wanted) || t.description.toLowerCase().includes(wanted),
          ).length),
    0,
  );
};

// The rows the search shows: hidden ones stay mounted.
const PICKER_ROW =
  '[data-testid="tool-provider"]:not([hidden]) label:not([hidden]) input[type="checkbox"]';
const SEARCH = 'input[aria-label="Search tools or plugins"]';
const NAV = '[data-testid="agents-dashboard"] nav';

await benchDashboard(
  'bench-agents',
  async ({ page }) => {
    const grid = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      await page.click(`${NAV} button[aria-label="Overview"]`);
      await page.waitForSelector('[data-testid="specialized-agents"]', { state: 'detached' });
      grid.push(
        await timeClickUntilShown(page, `${NAV} button[aria-label="Agents"]`, {
          selector: '[data-testid="agent-card"]',
          count: AGENTS,
        }),
      );
    }

    await page.getByRole('button', { name: 'New Agent' }).click();
    const opening = await timeClickUntilShown(page, '[data-testid="tool-picker-toggle"]', {
      selector: PICKER_ROW,
      count: PROVIDERS * TOOLS,
    });
    await until(page, (s) => document.activeElement?.matches(s), SEARCH, 'the focused search');
    const keys = await typeAndErase(page, {
      field: SEARCH,
      text: QUERY,
      rounds: ROUNDS,
      expect: (value) => ({ selector: PICKER_ROW, count: toolsShown(value) }),
    });
    return {
      agents: AGENTS,
      tools: PROVIDERS * TOOLS,
      rounds: ROUNDS,
      gridMs: spread(grid.map((g) => g.frame)),
      gridWorkMs: spread(grid.map((g) => g.work)),
      pickerOpenMs: rounded(opening),
      ...keystrokeFigures(keys, toolsShown),
    };
  },
  { beforeLoad: (agent) => agent.control('agents', { agents: providers, specialized: agents }) },
);
