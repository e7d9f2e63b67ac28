// The Settings page's model picker over a list of 5,000 models, in Chromium (the interface's
// test build against the stand-in agent, whose stored provider is a local one on a loopback
// model server of this run answering the list): the search typed key by key ("deepseek", then
// erased), each keystroke timed to the picker showing its new count ("{matching} / 5000") with
// the list laid out ("work") and to the frame after it ("frame").
//   unshare -n bash -c 'ip link set lo up; node bench/model_picker.mjs [ROUNDS]'
//   AGENT_BIN and FRONTEND_DIST as for the suites. Goal: work ≤ 16 ms per keystroke.
// Prints one JSON line: the figures and the load average before and after.
// Measured on the shared 8-core machine (load average 22-31), medians of three runs, in ms:
// keystroke work 9.8 median, 150 p95, 215 worst (the first key, 5,000 → 1,666 matching); the
// opening 72.6. Frames: as in agents_dashboard.mjs.
import { until } from '../tests/e2e/lib/frontend-page.mjs';
import { startModelServer } from '../tests/e2e/lib/model-server.mjs';
import { benchDashboard } from './lib/page-bench.mjs';
import {
  keystrokeFigures,
  rounded,
  timeClickUntilShown,
  typeAndErase,
} from './lib/page-timing.mjs';

const ROUNDS = Number(process.argv[2] ?? 5);
const MODELS = 5_000;
const QUERY = 'deepseek';
/** What the loopback server's list of 5,000 may take to arrive and show, on a loaded machine. */
const LIST_MS = 20_000;

const FAMILIES = ['llama3.1', 'llama3.2', 'qwen2.5-coder', 'qwen3', 'mistral', 'gemma2'];
const MORE = ['phi3', 'deepseek-r1', 'codellama', 'mixtral', 'command-r', 'granite3'];
const SIZES = ['1b', '3b', '7b', '8b', '14b', '32b', '70b'];
const QUANTS = ['q4_K_M', 'q5_K_M', 'q8_0', 'fp16'];
const names = Array.from({ length: MODELS }, (_, i) => {
  const family = [...FAMILIES, ...MORE][i % 12];
  return `${family}:${SIZES[i % SIZES.length]}-${QUANTS[i % QUANTS.length]}-${i}`;
});

// The picker's rule: the trimmed search, case aside, in the id or the name (the same here).
const matching = (search) => {
  const wanted = search.trim().toLowerCase();
  return wanted === '' ? MODELS : names.filter((n) => n.toLowerCase().includes(wanted)).length;
};

const SEARCH = 'input[aria-label="Search model…"]';
const COUNT = '[data-testid="picker-count"]';

const models = await startModelServer();
models.reply('/api/tags', { models: names.map((name) => ({ name })) });
try {
  await benchDashboard(
    'bench-model-picker',
    async ({ page }) => {
      await page.click('[data-testid="agents-dashboard"] nav button[aria-label="Settings"]');
      await until(
        page,
        (want) => document.querySelector('[data-testid="model-status"]')?.textContent === want,
        `${MODELS} available`,
        'the model list loaded',
        LIST_MS,
      );
      const opening = await timeClickUntilShown(page, 'button[title="Browse available models"]', {
        selector: COUNT,
        text: `${MODELS} / ${MODELS}`,
      });
      await until(page, (s) => document.activeElement?.matches(s), SEARCH, 'the focused search');
      const keys = await typeAndErase(page, {
        field: SEARCH,
        text: QUERY,
        rounds: ROUNDS,
        expect: (value) => ({ selector: COUNT, text: `${matching(value)} / ${MODELS}` }),
      });
      return {
        models: MODELS,
        rounds: ROUNDS,
        openMs: rounded(opening),
        ...keystrokeFigures(keys, matching),
      };
    },
    {
      beforeLoad: async (agent) => {
        const saved = await fetch(`${agent.url}/api/settings`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({
            settings: {
              LLM_PROVIDER: 'ollama',
              LLM_URL: `${models.url}/v1/chat/completions`,
              LLM_MODEL: names[0],
            },
          }),
        });
        if (!saved.ok) throw new Error(`storing the provider: ${saved.status}`);
      },
    },
  );
} finally {
  await models.close();
}
