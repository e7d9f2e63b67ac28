// The renderer's update cost, measured where the page runs it: validation, render and commit of
// a widget's generated content, synchronously, by the test build's `benchRender` probe, and then
// the style and layout of what it committed (a layout forced right after each update, as the
// next frame would do it), so a change that moves cost from React into the engine still shows.
//   2,000 "text" leaves re-rendered with one leaf changed        goal ≤ 16 ms per update
//   MarkdownView of 20 KB with ten tagged code blocks, every block changed, highlighter loaded:
//   the first frame's worth of it (the view draws long texts a frame's budget at a time)
//                                                                            goal ≤ 50 ms
//   Markdown widgets of 20 KB, 256 KB and 2 MB shown on the desktop: from showing to drawn
//   (the drawn part whole, the rest behind "Show all") and the worst frame meanwhile
//                                                  goal: 2 MB ≤ 2 s, no frame over 50 ms
// Engines:
//   node bench/renderer.mjs chromium   (default) Debian's Chromium on the test build of dist
//                                      against the stand-in agent: run inside `unshare -n`
//   node bench/renderer.mjs webkit     the real shell (build/test/shell, SHELL_BIN) under Xvfb
// Prints median, p95 and max per figure; the machine may be shared, so several runs count.
// Figures (real shell, 1280×800, Xvfb, 8 cores shared with other suites, load 49-50, so far
// above a quiet machine's): Markdown widgets of 20 KB drawn in 1.4-4.0 s, worst frame
// 1.1-2.8 s; of 256 KB 8.6-12.1 s, 1.8-2.1 s; of 2 MB 5.7-11.6 s, 1.0-1.5 s; 2,000 leaves with
// one changed: median 168 ms, p95 478 ms.
// With every Markdown block changed (before, only the title changed and the view redrew that
// block alone: median 2.3 ms in Chromium), load average 17-34:
//   Chromium   2,000 leaves median 35 ms, p95 337 ms; MarkdownView median 159 ms, p95 706 ms;
//              widgets drawn in 169-269 ms (20 KB), 1.2-2.8 s (256 KB), 1.2-1.7 s (2 MB),
//              worst frames 107-517 ms
//   WebKitGTK  2,000 leaves median 105 ms, p95 378 ms; MarkdownView median 517 ms, p95 1178 ms;
//              widgets drawn in 0.8-1.1 s, 4.6-5.7 s, 6.3-7.5 s, worst frames 0.6-1.4 s

import { startRealDesktop } from '../tests/e2e/lib/real-desktop.mjs';
import { waitFor } from '../tests/e2e/lib/harness.mjs';
import { machineLoad, spread } from './lib/figures.mjs';
import { withChromiumDesktop } from './lib/page-bench.mjs';

const engine = process.argv[2] ?? 'chromium';
const UPDATES = 60;
const MARKDOWN_RUNS = 15;
const LEAVES = 2_000;

function leaves(changed, text) {
  return {
    components: Array.from({ length: LEAVES }, (_, i) => ({
      type: 'text',
      content: i === changed ? text : `Leaf **${i}** of the list`,
    })),
  };
}

const LANGUAGES = [
  'python',
  'javascript',
  'typescript',
  'rust',
  'go',
  'bash',
  'json',
  'css',
  'sql',
  'cpp',
];

// About 20 KB: headings, paragraphs, a table and ten tagged blocks. The view parses block by
// block and keeps the blocks that did not change, so `run` changes a word in every block: each
// render parses and highlights all of it afresh, as a new answer would.
function markdown(run) {
  const parts = [`# Report ${run}`];
  for (const [i, language] of LANGUAGES.entries()) {
    parts.push(
      `## Section ${i} of run ${run}`,
      `Run ${run}: ` +
        'A paragraph with **bold**, _emphasis_, `inline code` and a link to https://example.org. '.repeat(
          10,
        ),
      `| Name | Value | Run ${run} |\n| --- | --- | --- |\n` +
        Array.from({ length: 6 }, (_, r) => `| row ${r} | ${r * i} | ~~old~~ new |`).join('\n'),
      '```' +
        language +
        '\n' +
        Array.from(
          { length: 14 },
          (_, l) =>
            `function step${l}(value) { return value * ${l} + "run ${run} text ${i}"; } // note`,
        ).join('\n') +
        '\n```',
    );
  }
  return parts.join('\n\n');
}

function report(name, goal, times) {
  const { n, median, p95, max } = spread(times);
  console.log(
    `${engine} ${name} (render, style and layout): n ${n}, median ${median} ms, ` +
      `p95 ${p95} ms, max ${max} ms (goal ≤ ${goal} ms)`,
  );
}

// Page side: a Markdown widget shown on the desktop, drawn a frame's worth at a time; the ms
// until its text stops growing (or "Show all" shows) and the longest frame meanwhile.
async function showAndDraw(content) {
  let worst = 0;
  let last = performance.now();
  let probing = true;
  const tick = (now) => {
    worst = Math.max(worst, now - last);
    last = now;
    if (probing) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  const start = performance.now();
  window.__devodizProbes.showContent({ components: [{ type: 'markdown', content }] });
  const frame = () => [...document.querySelectorAll('[data-testid="widget-frame"]')].at(-1);
  let length = -1;
  let still = 0;
  let drawnAt = start;
  while (performance.now() - start < 60_000) {
    await new Promise((resolve) => setTimeout(resolve, 20));
    const now = frame()?.textContent.length ?? 0;
    if (now !== length) drawnAt = performance.now();
    still = now === length && now > 0 ? still + 1 : 0;
    length = now;
    if (frame()?.querySelector('[data-testid="show-all"]') || still >= 10) break;
  }
  probing = false;
  frame()?.querySelector('[data-window-control] button')?.click();
  return { drawn: drawnAt - start, worst };
}

// Page side: one update, rendered and laid out; its milliseconds.
function renderAndLayOut(content) {
  const started = performance.now();
  window.__devodizProbes.benchRender(content);
  const host = document.querySelector('[data-testid="renderer-bench"]');
  // Reading a geometry makes the engine compute style and layout now.
  void (host ?? document.body).getBoundingClientRect().height;
  void document.body.offsetHeight;
  return performance.now() - started;
}

const load = () => machineLoad().split(' ')[0];

async function measure(run) {
  console.log(`${engine} load average ${load()} at start`);
  const mount = await run(renderAndLayOut, leaves(-1, ''));
  console.log(`${engine} first render of ${LEAVES} leaves: ${mount.toFixed(2)} ms`);
  const updates = [];
  for (let u = 0; u < UPDATES; u += 1) {
    updates.push(await run(renderAndLayOut, leaves((u * 37) % LEAVES, `Changed **${u}**`)));
  }
  report(`${LEAVES} leaves, one changed`, 16, updates);

  await run(() => window.__devodizProbes.loadHighlighter());
  const text = markdown(0);
  console.log(`${engine} markdown size: ${(text.length / 1024).toFixed(1)} KiB`);
  const renders = [];
  for (let r = 0; r < MARKDOWN_RUNS; r += 1) {
    renders.push(await run(renderAndLayOut, { type: 'markdown', content: markdown(r) }));
  }
  report('MarkdownView 20 KB, ten tagged blocks, every block changed', 50, renders);
  for (const [name, size] of [
    ['20 KB', 20 * 1024],
    ['256 KB', 256 * 1024],
    ['2 MB', 2 * 1024 * 1024],
  ]) {
    const whole = text.repeat(Math.ceil(size / text.length)).slice(0, size);
    const runs = [];
    for (let r = 0; r < 3; r += 1) runs.push(await run(showAndDraw, whole));
    const fmt = (key) => runs.map((one) => one[key].toFixed(0)).join(', ');
    console.log(
      `${engine} Markdown widget of ${name} shown: drawn in ${fmt('drawn')} ms, ` +
        `worst frame ${fmt('worst')} ms (goal for 2 MB: ≤ 2000 ms, frames ≤ 50 ms)`,
    );
  }
  console.log(`${engine} load average ${load()} at end`);
}

if (engine === 'chromium') {
  await withChromiumDesktop(
    'bench-renderer',
    '[data-testid="desktop"]',
    ({ page }) => measure((fn, arg) => page.evaluate(fn, arg)),
    { viewport: { width: 1280, height: 800 } },
  );
} else if (engine === 'webkit') {
  const desktop = await startRealDesktop('bench-renderer');
  try {
    await waitFor(
      () => desktop.session.exec(() => typeof window.__devodizProbes?.benchRender === 'function'),
      {
        what: 'the renderer probes',
      },
    );
    await measure((fn, arg) => desktop.session.exec(fn, arg));
  } finally {
    await desktop.stop();
  }
} else {
  throw new Error(`unknown engine ${engine}: chromium or webkit`);
}
