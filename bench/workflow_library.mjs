// The workflow library with 500 saved graphs of 50 nodes each, in Chromium (the interface's
// test build against a stand-in agent on a port of its own, 1920×1080): one 3 s refresh round
// in which one entry changed, timed from the moment the graphs reply's body has arrived to the
// frame after the changed card shows (JSON parse, reading the entries, React's render and
// commit, layout and paint). The whole round (three GETs in turn, from the first request) is
// printed beside it.
//   node bench/workflow_library.mjs
//   AGENT_BIN and FRONTEND_DIST (build/test/frontend-dist-e2e) as for the suites. Goal: ≤ 50 ms
//   (the median of RUNS rounds is printed with the worst); the machine's load is printed before
//   and after.
//
// Figures (headless Chromium, the shared 8-core machine at load 32-40 while other builds ran,
// the two sides run in turn): cards drawn whatever their place, render median 213 ms (max 417;
// reply to commit 116, commit to paint 88); with cards out of view skipped by the engine
// (content-visibility), 95-169 ms (max 277-352; reply to commit 78-136 of which parsing 30-39,
// commit to paint 10-13). Goal not met on this loaded machine: what remains is parsing the
// 2.2 MB reply and reading its 25,000 nodes each round.
import { loadavg } from "node:os";
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { withChromiumDesktop } from "./lib/page-bench.mjs";

const GRAPHS = 500;
const NODES = 50;
const RUNS = 9;

function graph(index, name) {
  const nodes = [
    { id: "t", type: "trigger", position: { x: 0, y: 0 }, data: {} },
  ];
  const edges = [];
  for (let i = 1; i < NODES; i += 1) {
    nodes.push({
      id: `n${i}`,
      type: i % 3 === 0 ? "action" : "agent",
      position: { x: (i % 7) * 220, y: Math.floor(i / 7) * 140 },
      data: { label: `Step ${i}`, agent_name: `Agent ${i % 5}` },
    });
    edges.push({
      id: `e${i}`,
      source: i === 1 ? "t" : `n${i - 1}`,
      target: `n${i}`,
      sourceHandle: "main",
      targetHandle: "in",
    });
  }
  return {
    version: 2,
    id: `wfg_bench_${String(index).padStart(3, "0")}`,
    name,
    nodes,
    edges,
  };
}

const save = (agent, body) =>
  fetch(`${agent.url}/api/workflow-graphs`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ graph: body }),
  }).then((res) => {
    if (!res.ok) throw new Error(`saving a graph: ${res.status}`);
  });

// Page side: notes when each graphs reply's body has arrived and when its request began.
function instrument() {
  const marks = { requested: [], arrived: [] };
  window.__libraryMarks = marks;
  const fetchBefore = window.fetch;
  window.fetch = function (input, init) {
    const url =
      typeof input === "string" ? input : (input.url ?? String(input));
    if (new URL(url, location.href).pathname === "/api/workflow-graphs")
      marks.requested.push(performance.now());
    return fetchBefore.call(this, input, init);
  };
  // How long parsing the large replies takes, and when the page's DOM last changed.
  const parseBefore = JSON.parse;
  marks.parsed = [];
  JSON.parse = function (text, reviver) {
    const started = performance.now();
    const value = parseBefore.call(this, text, reviver);
    if (typeof text === "string" && text.length > 100_000)
      marks.parsed.push(performance.now() - started);
    return value;
  };
  marks.mutated = [];
  new MutationObserver(() => marks.mutated.push(performance.now())).observe(
    document.body,
    {
      subtree: true,
      characterData: true,
      childList: true,
    },
  );
  const textBefore = Response.prototype.text;
  Response.prototype.text = async function () {
    const body = await textBefore.call(this);
    if (new URL(this.url, location.href).pathname === "/api/workflow-graphs")
      marks.arrived.push(performance.now());
    return body;
  };
}

// Page side: resolves once a card named `name` shows, after the frame that painted it, with the
// times from the latest graphs reply and request before it.
function untilShown(name) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const check = () => {
      const shown = [
        ...document.querySelectorAll('[data-testid="graph-card"] h3'),
      ].some((h) => h.textContent === name);
      if (!shown) {
        if (
          performance.now() - started >
          10_000 /* ms: a round comes every 3 s */
        )
          reject(new Error(`${name} never showed`));
        else requestAnimationFrame(check);
        return;
      }
      // The frame that shows the card has been laid out and painted once a task after its
      // animation frame runs.
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          const done = performance.now();
          const marks = window.__libraryMarks;
          const { requested, arrived } = marks;
          const reply = arrived.filter((t) => t < done).at(-1);
          const request = requested.filter((t) => t < reply).at(-1);
          const mutated =
            marks.mutated.filter((t) => t > reply && t < done).at(-1) ?? done;
          resolve({
            renderMs: done - reply,
            roundMs: done - request,
            parse: marks.parsed.at(-1) ?? 0,
            toCommit: mutated - reply,
            commitToPaint: done - mutated,
          });
        };
        channel.port2.postMessage(null);
      });
    };
    check();
  });
}

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figures = (values) => ({
  median: +median(values).toFixed(1),
  max: +Math.max(...values).toFixed(1),
});

const loadBefore = loadavg();
const result = await withChromiumDesktop(
  "bench-workflow-library",
  '[data-testid="desktop"]',
  async ({ page, agent }) => {
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: "events",
    });
    await page.evaluate(instrument);
    await agent.emit("UI_COMMAND", {
      surface: "agentsDashboard",
      action: "open",
      params: { tab: "workflows" },
    });
    await page.waitForFunction(
      (count) =>
        document.querySelectorAll('[data-testid="graph-card"]').length ===
        count,
      GRAPHS,
      { timeout: 60_000 },
    );
    const render = [];
    const parse = [];
    const commit = [];
    const paint = [];
    const round = [];
    for (let run = 0; run < RUNS; run += 1) {
      const index = 17 + run * 41;
      const name = `Changed ${run}`;
      await save(agent, graph(index, name));
      const shown = await page.evaluate(untilShown, name);
      render.push(shown.renderMs);
      parse.push(shown.parse);
      commit.push(shown.toCommit);
      paint.push(shown.commitToPaint);
      round.push(shown.roundMs);
    }
    return {
      graphs: GRAPHS,
      nodes: NODES,
      renderMs: figures(render),
      roundMs: figures(round),
      // Where the render time goes: parsing the reply, up to React's commit, then to the paint.
      parseMs: figures(parse),
      replyToCommitMs: figures(commit),
      commitToPaintMs: figures(paint),
    };
  },
  {
    beforeLoad: async (agent) => {
      for (let i = 0; i < GRAPHS; i += 1)
        await save(agent, graph(i, `Graph ${i}`));
    },
  },
);
const load = (values) => values.map((v) => +v.toFixed(2));
console.log(
  "chromium",
  JSON.stringify({
    ...result,
    load: { before: load(loadBefore), after: load(loadavg()) },
  }),
);
