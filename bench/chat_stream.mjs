// A scripted chat answer of 2,000 chunks, 5 ms apart: the page's frame intervals
// (requestAnimationFrame deltas) while it streams into the chat view, and whether the final
// text holds every chunk, in Chromium (the interface's test build against the stand-in agent on
// 127.0.0.1:8000) and in the real shell (WebKitGTK through WebKitWebDriver, the stand-in on its
// socket, the stream through the shell's forwarding).
//   unshare -n bash -c 'ip link set lo up; node bench/chat_stream.mjs [chromium|webkit|both]'
//   AGENT_BIN, SHELL_BIN and FRONTEND_DIST as for the suites. Goal: p95 < 32 ms, no chunk lost.
//
// Figures (headless Chromium, 1920×1080, software compositing, cores 2-7 shared):
//   see-through frame (white at 95 % over the full-screen backdrop blur): 23-34 frames,
//     p50 400-570 ms, p95 580-900 ms (load 6-9). Its script thread was idle: each frame in
//     which the answer grew made the compositor blur the whole layer beneath the frame again.
//   opaque frame (the same look painted over the desktop area's gradient): 388-448 frames,
//     p50 16.7 ms, p95 16.8 ms, max 370-720 ms, complete (load 3.7-5.7).
//   a trivial page in the same browser: p50 16.7 ms, p95 16.7-33.3 ms (load 4-8).
// Figures (real shell, 1280×800, Xvfb, 8 cores shared, load 43-55):
//   the view told of every piece: 76 frames, p50 42 ms, p95 947 ms, max 1,481 ms, complete.
//   told at most once per frame: 466 frames, p50 19 ms, p95 119 ms, max 408 ms, complete.
// Figures (real shell, the same, load 9-40, five runs a side alternated), one delivery to the
// page at a time against one per main-thread turn: 189-354 frames, p50 22-62 ms, p95 102-137
// ms, max 176-305 ms, against 260-426 frames, p50 19-38 ms, p95 73-126 ms, max 93-433 ms; all
// complete. The spread of either side covers the other at this load.
import { waitFor } from '../tests/e2e/lib/harness.mjs';
import { startRealDesktop } from '../tests/e2e/lib/real-desktop.mjs';
import { frameFigures } from './lib/figures.mjs';
import { withChromiumDesktop } from './lib/page-bench.mjs';

const which = process.argv[2] ?? 'both';
const CHUNKS = 2_000;
const GAP_MS = 5;
// Words of an answer, a paragraph every 50 chunks, as answers are written.
const SAMPLE = 'the quick brown fox jumps over a lazy dog while we wait for it'.split(' ');
const words = Array.from(
  { length: CHUNKS },
  (_, i) => `${SAMPLE[i % SAMPLE.length]}${i}${i % 50 === 49 ? '\n\n' : ' '}`,
);
// The drawn text: paragraphs run together in textContent.
const expected = words.map((w) => w.trim()).join(' ');
const script = {
  pieces: [
    ...words.map((w) => ({ text: `data: ${JSON.stringify({ chunk: w })}\n\n`, delay_ms: GAP_MS })),
    { text: 'data: [DONE]\n\n', delay_ms: 0 },
  ],
};

// Page side: records rAF deltas from now until the answer holds its last word.
function watchFrames(lastWord) {
  window.__frames = { deltas: [], done: false };
  let last = 0;
  const tick = (t) => {
    const f = window.__frames;
    if (last) f.deltas.push(t - last);
    last = t;
    const answer = [...document.querySelectorAll('[data-answer]')].at(-1);
    if (answer && answer.textContent.includes(lastWord)) {
      f.done = true;
      f.text = [...answer.querySelectorAll('p')].map((p) => p.textContent.trim()).join(' ');
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

function figures(result) {
  return { ...frameFigures(result.deltas), complete: result.text === expected };
}

const lastWord = words.at(-1).trim();
const frames = () => window.__frames;

async function chromiumRun() {
  return withChromiumDesktop('bench-chat', '[data-testid="desktop"]', async ({ page, agent }) => {
    await waitFor(async () => (await agent.state()).event_streams === 1, { what: 'events' });
    await agent.control('chat/script', script);
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open' });
    const box = page.getByLabel('Message Tarni');
    await box.fill('stream');
    await page.evaluate(watchFrames, lastWord);
    await box.press('Enter');
    await page.waitForFunction(() => window.__frames.done, null, { timeout: 120_000 });
    return figures(await page.evaluate(frames));
  });
}

async function webkitRun() {
  const desktop = await startRealDesktop('bench-chat-shell');
  try {
    const { session, agent } = desktop;
    await waitFor(async () => (await agent.state()).event_streams >= 1, { what: 'events' });
    await agent.control('chat/script', script);
    await session.exec(watchFrames, lastWord);
    await agent.emit('UI_COMMAND', {
      surface: 'revedEvev',
      action: 'open',
      params: { message: 'stream' },
    });
    await waitFor(() => session.exec(() => window.__frames.done), {
      timeout: 120_000,
      interval: 250,
      what: 'the whole answer',
    });
    return figures(await session.exec(frames));
  } finally {
    await desktop.stop();
  }
}

if (which !== 'webkit') console.log('chromium', JSON.stringify(await chromiumRun()));
if (which !== 'chromium') console.log('webkitgtk', JSON.stringify(await webkitRun()));
