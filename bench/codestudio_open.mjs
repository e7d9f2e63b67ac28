// The code studio opening to a file in the real shell (WebKitGTK through WebKitWebDriver under
// Xvfb at 1280 × 800, the stand-in on its socket), as the agent's UI_COMMAND opens it for a
// person's request: the time from the command handed to the stand-in's /_test/emit to the
// animation frame after the one whose editor shows the file's first line. The first opening of
// each shell loads the studio's chunk with the editor; later openings find it loaded, and
// alternate a 5,000-line TypeScript file with one of 50 lines (the file's own share). Both
// clocks are the machine's wall clock, read in node before the emit and in the page.
// Then two checks of what every start pays for the editor:
//   - the desktop's entry chunk and every chunk it imports statically hold no editor code (the
//     bundle packed into the shell, by the editor's own marker texts);
//   - start to first paint of the shell against the bare WebKit probe: bench/run-foundation.sh
//     (MODES=paint, PAINT_GOAL=1.3) on the same build, skipped with PAINT_RUNS=0.
//   node bench/codestudio_open.mjs [SHELLS] [ROUNDS]   (default 3 shells, 4 rounds each; runs
//                                                      itself in a private network namespace
//                                                      with loopback only)
//   AGENT_BIN and SHELL_BIN as for the suites; PAINT_RUNS (default 5) runs of each program.
//   Goals: the 5,000-line file in the editor under 1.5 s; first paint within 1.3× the probe.
// Measured on the shared 8-core machine (load average 22-37, far above its cores), 4 shells,
// in ms: first opening 3785-6800, median 4962 (the studio's chunk holds the whole editor,
// 4.1 MB to parse); later openings of the 5,000 lines median 1822 (1242-2051 per shell), of
// the 50 lines 1328: most of a later opening is not the file's size (step by step: studio
// +60-120, workspace +300-500 (the session), tab +670-1040 (the read), the editor's element
// +930-1340, the text +1170-2110). Goal missed at that load. The entry chunk and its three
// static imports: 169 KB as Brotli, no editor code (met). First paint against the probe, 3
// runs each: ratios 0.86, 0.99, 1.14 (met).
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { brotliCompressSync } from 'node:zlib';
import { repoRoot, shellBin, waitFor } from '../tests/e2e/lib/harness.mjs';
import { startRealDesktop } from '../tests/e2e/lib/real-desktop.mjs';
import { loadAverage, loopbackOnly, spread } from './lib/shell-bench.mjs';

const SHELLS = Number(process.argv[2] ?? 3);
const ROUNDS = Number(process.argv[3] ?? 4);
const PAINT_RUNS = Number(process.env.PAINT_RUNS ?? 5);
const GOAL_MS = 1_500;
const PAINT_GOAL = 1.3;
// The studio opens to its file within this, or the opening counts as failed.
const OPEN_MS = 30_000;
// The editor's own texts, whatever the bundler renames (the dist test's markers).
const EDITOR_MARKER = /monaco-editor|MonacoEnvironment/;

/** A TypeScript file of `lines` lines: classes of typed methods, as a service module is. */
function typescript(lines, mark) {
  const out = [`// ${mark}: the first line`, "import { readFile } from 'node:fs/promises';", ''];
  let n = 0;
  while (out.length < lines - 1) {
    n += 1;
    out.push(
      `export interface Record${n} { id: number; name: string; tags: readonly string[] }`,
      `export class Store${n} {`,
      `  private readonly items = new Map<number, Record${n}>();`,
      `  add(item: Record${n}): void {`,
      `    if (this.items.has(item.id)) throw new Error(\`duplicate \${item.id}\`);`,
      '    this.items.set(item.id, { ...item, tags: [...item.tags] });',
      '  }',
      `  async load(path: string): Promise<number> {`,
      "    const rows = JSON.parse(await readFile(path, 'utf8')) as Record" + n + '[];',
      '    for (const row of rows) this.add(row);',
      '    return rows.length;',
      '  }',
      '}',
      '',
    );
  }
  return `${out.slice(0, lines - 1).join('\n')}\n// the last line\n`;
}

const FILES = [
  { name: 'big', file: 'big.ts', lines: 5_000 },
  { name: 'small', file: 'small.ts', lines: 50 },
];

// Page side: on every frame, notes the wall-clock time each step of the opening first shows
// (the studio, its workspace, the editor's element, Monaco's own) and keeps the time of the frame
// after the first one whose editor shows the mark.
function watchForText(mark) {
  window.__benchEditorAt = null;
  const steps = {};
  window.__benchSteps = steps;
  const marks = {
    studio: '[data-testid="code-studio"]',
    workspace: '[data-testid="studio-workspace"]',
    tab: '[data-testid="code-studio"] [role="tab"][data-path]',
    editorBox: '[data-testid="code-editor"]',
    monaco: '[data-testid="code-editor"] .monaco-editor',
  };
  let seen = false;
  const tick = () => {
    const now = Date.now();
    if (seen) {
      window.__benchEditorAt = now;
      return;
    }
    for (const [name, css] of Object.entries(marks)) {
      if (steps[name] === undefined && document.querySelector(css)) steps[name] = now;
    }
    const lines = document.querySelector('[data-testid="code-editor"] .view-lines');
    // The editor draws spaces as no-break spaces.
    seen = Boolean(lines?.textContent.replace(/\u00a0/g, ' ').includes(mark));
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

/** The entry chunk of the packed bundle and the chunks it imports statically. */
function entryCheck(dist) {
  const index = readFileSync(join(dist, 'index.html'), 'utf8');
  const entry = /<script type="module" crossorigin src="\/assets\/([^"]+\.js)">/.exec(index)?.[1];
  if (!entry) throw new Error(`${dist}/index.html names no entry module`);
  const reached = new Set();
  const visit = (name) => {
    if (reached.has(name)) return;
    reached.add(name);
    const text = readFileSync(join(dist, 'assets', name), 'utf8');
    for (const m of text.matchAll(
      /(?:^|[;}\s])import\s*(?:[\w*{}\s,$]+from\s*)?["']\.\/([^"']+\.js)["']/g,
    ))
      visit(m[1]);
  };
  visit(entry);
  const chunks = [...reached].map((name) => {
    const bytes = readFileSync(join(dist, 'assets', name));
    return {
      name,
      bytes: bytes.length,
      brotli: brotliCompressSync(bytes).length,
      editor: EDITOR_MARKER.test(bytes.toString('utf8')),
    };
  });
  return { entry, chunks, editorFree: chunks.every((c) => !c.editor) };
}

loopbackOnly();

const load = { before: loadAverage() };
const firsts = [];
const later = Object.fromEntries(FILES.map((f) => [f.name, []]));
for (let shell = 0; shell < SHELLS; shell += 1) {
  let project;
  const desktop = await startRealDesktop('bench-codestudio', {
    beforeShell: async (agent) => {
      const projects = join(agent.home.home, 'projects');
      project = join(projects, 'bench');
      mkdirSync(project, { recursive: true });
      for (const f of FILES) writeFileSync(join(project, f.file), typescript(f.lines, f.name));
      project = realpathSync(project);
      await agent.control('code/projects', { path: projects });
    },
  });
  try {
    const { session, agent } = desktop;
    const open = async (f) => {
      await session.exec(watchForText, `${f.name}: the first line`);
      const sent = Date.now();
      await agent.emit('UI_COMMAND', {
        surface: 'codeStudio',
        action: 'open',
        params: { projectPath: project, projectName: 'bench', initialFile: join(project, f.file) },
      });
      const shownAt = await waitFor(() => session.exec(() => window.__benchEditorAt), {
        timeout: OPEN_MS,
        interval: 20,
        what: `${f.file} in the editor`,
      });
      const steps = await session.exec(() => window.__benchSteps);
      console.error(
        `    ${f.file}: ${Object.entries(steps)
          .map(([k, v]) => `${k} +${v - sent}`)
          .join(', ')}, text +${shownAt - sent}`,
      );
      await session.click(await session.find('[data-testid="code-studio"] [title="Close"]'));
      await waitFor(
        () => session.exec(() => document.querySelector('[data-testid="code-studio"]') === null),
        { timeout: 10_000, what: 'the studio closed' },
      );
      return shownAt - sent;
    };
    firsts.push(await open(FILES[0]));
    for (let round = 0; round < ROUNDS; round += 1) {
      // Which file goes first turns each round, so neither always follows the other.
      const order = round % 2 ? [...FILES].reverse() : FILES;
      for (const f of order) later[f.name].push(await open(f));
    }
    console.error(
      `  shell ${shell + 1}: first ${firsts.at(-1)} ms; later ${JSON.stringify(later)}; load ${loadAverage()}`,
    );
  } finally {
    await desktop.stop();
  }
}
load.afterOpenings = loadAverage();

const entry = entryCheck(join(dirname(shellBin), 'frontend-dist-e2e'));

let paint = null;
if (PAINT_RUNS > 0) {
  const run = spawnSync(join(repoRoot, 'bench/run-foundation.sh'), [dirname(shellBin)], {
    env: { ...process.env, MODES: 'paint', RUNS: String(PAINT_RUNS), PAINT_GOAL: String(PAINT_GOAL) },
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const row = /^start to first paint \(ms\)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+<= ([\d.]+)\s+(\S+)/m.exec(
    run.stdout,
  );
  paint = row
    ? { probe: +row[1], shell: +row[2], ratio: +row[3], goal: +row[4], verdict: row[5] }
    : { failed: run.status, output: run.stdout.slice(-2000) };
}
load.after = loadAverage();

const big = spread(firsts);
const bigLater = spread(later.big);
console.log(`code studio opening: ${SHELLS} shells, ${ROUNDS} later rounds each; load ${load.before} → ${load.afterOpenings} → ${load.after}`);
console.log(`  first opening, 5,000 lines (ms):  median ${big.median}, best ${big.best}, worst ${big.worst}`);
console.log(`  later, 5,000 lines (ms):          median ${bigLater.median}, worst ${bigLater.worst}`);
console.log(`  later, 50 lines (ms):             median ${spread(later.small).median}, worst ${spread(later.small).worst}`);
console.log(
  `  verdict: first opening median ${big.median} ms ${big.median < GOAL_MS ? '<' : '≥'} ${GOAL_MS} ms: ${big.median < GOAL_MS ? 'met' : 'MISSED'}`,
);
console.log(
  `  entry chunk ${entry.entry} and ${entry.chunks.length - 1} static imports: ${entry.chunks.reduce((s, c) => s + c.brotli, 0)} bytes as Brotli; editor code in them: ${entry.editorFree ? 'none (met)' : entry.chunks.filter((c) => c.editor).map((c) => c.name).join(', ') + ' (MISSED)'}`,
);
if (paint) console.log(`  first paint: ${JSON.stringify(paint)}`);
console.log(JSON.stringify({ firsts, later, entry, paint, load }));
