// Dragging one frame among 24 widgets: the page's frame intervals (requestAnimationFrame
// deltas) over a 2 s scripted drag, in Chromium (the interface's test build against the
// stand-in agent on 127.0.0.1:8000) and in the real shell (WebKitGTK through WebKitWebDriver).
//   unshare -n bash -c 'ip link set lo up; node bench/desktop_drag.mjs [chromium|webkit|both]'
//   AGENT_BIN, SHELL_BIN and FRONTEND_DIST as for the suites. Goal: Chromium p95 ≤ 20 ms.
import { sleep, waitFor } from '../tests/e2e/lib/harness.mjs';
import { startRealDesktop } from '../tests/e2e/lib/real-desktop.mjs';
import { frameFigures } from './lib/figures.mjs';
import { withChromiumDesktop } from './lib/page-bench.mjs';

const which = process.argv[2] ?? 'both';
const WIDGETS = 24;
const DRAG_MS = 2_000;
const STEP_MS = 16;

// 24 widgets of the kinds an answer brings: text, a list, a card, a long paragraph.
const kinds = [
  { type: 'text', content: 'Short answer' },
  {
    type: 'column',
    children: [
      { type: 'text', content: 'One' },
      { type: 'text', content: 'Two' },
    ],
  },
  { type: 'text', content: 'A longer paragraph of text. '.repeat(12) },
  {
    type: 'row',
    children: [
      { type: 'text', content: 'Left' },
      { type: 'text', content: 'Right' },
    ],
  },
];
const contents = Array.from({ length: WIDGETS }, (_, i) => ({
  components: [kinds[i % kinds.length]],
}));

// Page side: spawns the widgets, then records rAF deltas until `stop` is called.
function spawnAndWatch(all) {
  for (const content of all) window.__devodizProbes.showContent(content);
  window.__frames = { deltas: [], last: 0, on: false };
  const tick = (t) => {
    const f = window.__frames;
    if (f.on && f.last) f.deltas.push(t - f.last);
    f.last = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function chromiumRun() {
  return withChromiumDesktop(
    'bench-drag',
    '[data-testid="widget-layer"]',
    async ({ page, agent }) => {
      await page.evaluate(spawnAndWatch, contents);
      await page.waitForFunction(
        (n) => document.querySelectorAll('[data-testid="widget-frame"]').length === n,
        WIDGETS,
      );
      await sleep(1_500);
      const box = await page.locator('[data-testid="frame-content"]').nth(4).boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.evaluate(() => (window.__frames.on = true));
      const start = Date.now();
      for (let i = 0; Date.now() - start < DRAG_MS; i += 1) {
        await page.mouse.move(x + 300 * Math.sin(i / 20), y + 150 * Math.sin(i / 33));
        await sleep(STEP_MS / 2);
      }
      const deltas = await page.evaluate(() => {
        window.__frames.on = false;
        return window.__frames.deltas;
      });
      await page.mouse.up();
      return frameFigures(deltas);
    },
  );
}

async function webkitRun() {
  const desktop = await startRealDesktop('bench-drag-shell');
  try {
    const { session } = desktop;
    await session.exec(spawnAndWatch, contents);
    await waitFor(
      () =>
        session.exec(
          (n) => document.querySelectorAll('[data-testid="widget-frame"]').length === n,
          WIDGETS,
        ),
      { what: 'the widgets' },
    );
    await sleep(1_500);
    const frame = await session.find('[data-widget-id] [data-testid="frame-content"]');
    await session.exec(() => (window.__frames.on = true));
    // One action chain of 2 s: 125 moves of 16 ms each, to and fro.
    const steps = DRAG_MS / STEP_MS;
    const moves = Array.from({ length: steps }, (_, i) => ({
      type: 'pointerMove',
      origin: 'pointer',
      x: i % 50 < 25 ? 8 : -8,
      y: i % 30 < 15 ? 3 : -3,
      duration: STEP_MS,
    }));
    await session.perform([
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          {
            type: 'pointerMove',
            origin: { 'element-6066-11e4-a52e-4f735466cecf': frame },
            x: 0,
            y: 0,
          },
          { type: 'pointerDown', button: 0 },
          ...moves,
          { type: 'pointerUp', button: 0 },
        ],
      },
    ]);
    const deltas = await session.exec(() => {
      window.__frames.on = false;
      return window.__frames.deltas;
    });
    return frameFigures(deltas);
  } finally {
    await desktop.stop();
  }
}

if (which !== 'webkit') console.log('chromium', JSON.stringify(await chromiumRun()));
if (which !== 'chromium') console.log('webkitgtk', JSON.stringify(await webkitRun()));
