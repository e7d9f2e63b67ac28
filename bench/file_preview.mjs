// The file preview in the real shell, opened by the agent's UI_COMMAND as a person's request
// would open it: the time from the command to the animation frame after the one that shows
//   - a 2 MB TypeScript file: its text (first paint) and then its highlighting;
//   - the same text as a .txt file (no highlighting), alternated with the first;
//   - a CSV of 1,000 rows: its table of the first 500.
// Each time includes the event stream's hop from the stand-in to the page (a few ms).
// Figures: the median and worst of ROUNDS openings of each, and the load average.
//   unshare -n bash -c 'ip link set lo up; node bench/file_preview.mjs [ROUNDS]'
//   AGENT_BIN and SHELL_BIN as for the suites. Goals: first paint of the 2 MB source under
//   1 s; the 500-row table under 300 ms.
// Measured on the shared 8-core machine (load average about 24), median / worst in ms: the 2 MB
// source first paint 536 / 1257 and coloured 667 / 1534 (a single text node: 5167 and 19823);
// plain text 440 / 714; the 500-row table 333 / 648.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";
import { machineLoad as load } from "./lib/figures.mjs";

const ROUNDS = Number(process.argv[2] ?? 5);
// Under the preview's 2 MiB limit for text.
const SOURCE_BYTES = 2_000_000;


function source() {
  const block = (i) =>
    `export function step${i}(input: number[], scale = ${i}): number {\n` +
    `  // Sums the scaled values of block ${i}.\n` +
    `  const total = input.reduce((sum, value) => sum + value * scale, 0);\n` +
    `  return total > ${i} ? total : "${i}".length;\n}\n\n`;
  let text = "";
  for (let i = 0; text.length < SOURCE_BYTES; i += 1) text += block(i);
  return text.slice(0, SOURCE_BYTES);
}

// Page side: starts watching before the command is sent; the marks are read afterwards.
function watch(kind) {
  const marks = { started: performance.now() };
  window.__previewBench = marks;
  const body = () => document.querySelector('[data-testid="preview-body"]');
  const seen = {
    text: () =>
      (
        body()?.querySelector('[data-testid="preview-code"] code')
          ?.textContent ?? ""
      ).length > 0,
    highlight: () =>
      body()?.querySelector('[data-testid="preview-code"] [class^="hljs-"]') !=
      null,
    table: () => (body()?.querySelectorAll("tbody tr").length ?? 0) >= 500,
  };
  const wanted =
    kind === "source"
      ? ["text", "highlight"]
      : kind === "plain"
        ? ["text"]
        : ["table"];
  marks.wanted = wanted;
  const tick = () => {
    for (const name of wanted) {
      if (marks[name] === undefined && seen[name]()) {
        requestAnimationFrame(() => {
          marks[name] = performance.now() - marks.started;
        });
        marks[name] = null;
      }
    }
    if (
      wanted.some((name) => marks[name] === undefined || marks[name] === null)
    )
      requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return {
    median: +sorted[Math.floor(sorted.length / 2)].toFixed(1),
    worst: +sorted.at(-1).toFixed(1),
  };
};

const desktop = await startRealDesktop("bench-preview");
try {
  const { agent, session, home } = desktop;
  await waitFor(async () => (await agent.state()).event_streams === 1, {
    what: "the event stream",
  });
  const text = source();
  const files = {
    source: join(home.home, "bench.ts"),
    plain: join(home.home, "bench.txt"),
    table: join(home.home, "bench.csv"),
  };
  writeFileSync(files.source, text);
  writeFileSync(files.plain, text);
  writeFileSync(
    files.table,
    [
      "id,name,price",
      ...Array.from({ length: 1000 }, (_, i) => `${i},item ${i},${i * 3}`),
    ].join("\n"),
  );

  const close = async () => {
    await agent.emit("UI_COMMAND", { surface: "filePreview", action: "close" });
    await waitFor(
      () =>
        session.exec(
          () => document.querySelector('[data-testid="preview-body"]') === null,
        ),
      { what: "the preview closed" },
    );
  };
  const open = async (kind) => {
    await close();
    await session.exec(watch, kind);
    await agent.emit("UI_COMMAND", {
      surface: "filePreview",
      action: "open",
      params: {
        file: { path: files[kind], name: files[kind].split("/").pop() },
      },
    });
    return waitFor(
      () =>
        session.exec(() => {
          const m = window.__previewBench;
          return m.wanted.every((k) => typeof m[k] === "number") && m;
        }),
      { timeout: 60_000, what: `the ${kind} preview` },
    );
  };

  const before = load();
  const runs = { source: [], plain: [], table: [] };
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const kind of ["source", "plain", "table"])
      runs[kind].push(await open(kind));
  }
  await close();
  console.log(
    JSON.stringify({
      rounds: ROUNDS,
      sourceBytes: SOURCE_BYTES,
      sourceFirstPaint: median(runs.source.map((m) => m.text)),
      sourceHighlighted: median(runs.source.map((m) => m.highlight)),
      plainFirstPaint: median(runs.plain.map((m) => m.text)),
      table500: median(runs.table.map((m) => m.table)),
      load: { before, after: load() },
    }),
  );
} finally {
  await desktop.stop();
}
