// The connector directory (the agents dashboard's MCP Servers tab) over a catalog of 1,000
// entries, in Chromium (the interface's test build against the stand-in agent): the search typed
// key by key ("calendar", then erased), each keystroke timed to the filtered grid laid out
// ("work") and to the frame after it ("frame"); also the opening of the tab to all 1,000 cards.
//   unshare -n bash -c 'ip link set lo up; node bench/mcp_directory.mjs [ROUNDS]'
//   AGENT_BIN and FRONTEND_DIST as for the suites. Goal: work ≤ 16 ms per keystroke.
// Prints one JSON line: the figures and the load average before and after.
// Measured on the shared 8-core machine (load average 23-31), medians of three runs alternating
// the interface before and after the directory kept its cards, in ms: keystroke work 92.3 →
// 25.5 median, 1605 → 1207 p95, 2070 → 1621 worst (the key that brings back 1,000 cards:
// style, layout tree and layout of the cards shown again, which only drawing the cards in view
// would avoid); the opening 4970 → 3019. Frames: as in agents_dashboard.mjs.
import { benchDashboard } from './lib/page-bench.mjs';
import {
  keystrokeFigures,
  rounded,
  timeClickUntilShown,
  typeAndErase,
} from './lib/page-timing.mjs';

const ROUNDS = Number(process.argv[2] ?? 5);
const ENTRIES = 1_000;
const QUERY = 'calendar';

const KINDS = ['Calendar', 'Mail', 'Files', 'Issues', 'Chat', 'Notes', 'Maps', 'Music'];
const DEVELOPERS = ['Acme', 'Globex', 'Initech', 'Umbrella', 'Hooli', 'Vandelay'];
const catalog = Array.from({ length: ENTRIES }, (_, i) => {
  const kind = KINDS[i % KINDS.length];
  return {
    id: `connector-${i}`,
    name: `${kind} Link ${i}`,
    developer: DEVELOPERS[i % DEVELOPERS.length],
    short: `Reads and writes the ${kind.toLowerCase()} of account ${i} for your agents`,
    badge: i % 5 === 0 ? 'official' : 'community',
    verified: i % 5 === 0,
    popularity: (i * 7919) % 3_000_000,
    category: [KINDS[(i + 3) % KINDS.length], 'Productivity'],
    connected: i % 50 === 0,
    transport: 'http',
    url: `https://connector-${i}.example.test/`,
  };
});

// The directory's rule: the trimmed search, case aside, in the name, developer, short text or
// a category.
const cardsShown = (search) => {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return ENTRIES;
  const holds = (v) => v.toLowerCase().includes(wanted);
  return catalog.filter(
    (e) => holds(e.name) || holds(e.developer) || holds(e.short) || e.category.some(holds),
  ).length;
};

const SEARCH = 'input[aria-label="Search connectors…"]';
// The cards the search shows: hidden ones stay mounted.
const CARD = '[data-testid="mcp-directory"] [data-connector]:not([hidden])';

await benchDashboard(
  'bench-mcp',
  async ({ page }) => {
    const opening = await timeClickUntilShown(
      page,
      '[data-testid="agents-dashboard"] nav button[aria-label="MCP Servers"]',
      { selector: CARD, count: ENTRIES },
    );
    await page.click(SEARCH);
    const keys = await typeAndErase(page, {
      field: SEARCH,
      text: QUERY,
      rounds: ROUNDS,
      expect: (value) => ({ selector: CARD, count: cardsShown(value) }),
    });
    return {
      entries: ENTRIES,
      rounds: ROUNDS,
      openMs: rounded(opening),
      ...keystrokeFigures(keys, cardsShown),
    };
  },
  { beforeLoad: (agent) => agent.control('mcp/catalog', { servers: catalog }) },
);
