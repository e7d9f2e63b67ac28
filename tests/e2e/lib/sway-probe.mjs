// Runs inside scripts/with-sway as the test user: screenshots the bare output, starts the shell,
// waits for its window and its first paint, screenshots again, stops the shell with SIGTERM and
// prints one JSON report on stdout.
//   node sway-probe.mjs PNG_MODULE
// The PNG decoder's path comes as an argument so that with-sway makes it readable for the user.
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const { pngColours } = await import(pathToFileURL(process.argv[2]).href);
const appId = 'com.dorvelquist.devodiz';
const shellBin = process.env.SHELL_BIN;
const out = process.env.ARTIFACTS_DIR;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function swaymsg(type) {
  const r = spawnSync('swaymsg', ['-r', '-t', type], { encoding: 'utf8', timeout: 10_000 });
  if (r.status !== 0) throw new Error(`swaymsg -t ${type} failed: ${r.stderr}`);
  return JSON.parse(r.stdout);
}

function grim(name) {
  const r = spawnSync('grim', ['-o', 'HEADLESS-1', join(out, name)], {
    encoding: 'utf8',
    timeout: 20_000,
  });
  if (r.status !== 0) throw new Error(`grim failed: ${r.stderr}`);
  return name;
}

function views(node, found = []) {
  if ((node.type === 'con' || node.type === 'floating_con') && node.pid) found.push(node);
  for (const child of [...(node.nodes ?? []), ...(node.floating_nodes ?? [])]) views(child, found);
  return found;
}

const report = { errors: [] };
let shell = null;
let log = '';
try {
  report.bare = grim('sway-bare.png');
  shell = spawn(shellBin, [], { stdio: ['ignore', 'pipe', 'pipe'] });
  shell.stdout.on('data', (d) => (log += d));
  shell.stderr.on('data', (d) => (log += d));
  const exited = new Promise((res) => shell.on('exit', (code, signal) => res({ code, signal })));
  report.shellPid = shell.pid;

  const deadline = Date.now() + 30_000;
  let mine = null;
  while (!mine && Date.now() < deadline && shell.exitCode === null) {
    mine = views(swaymsg('get_tree')).find((v) => v.app_id === appId && v.fullscreen_mode === 1);
    if (!mine) await sleep(100);
  }
  if (!mine) throw new Error('no fullscreen window of the shell appeared within 30 s');
  // Until the page paints, the transparent window shows one flat colour.
  const paintDeadline = Date.now() + 30_000;
  while (pngColours(readFileSync(join(out, grim('sway-window.png'))), 2) < 2) {
    if (Date.now() > paintDeadline) throw new Error('the window showed one flat colour for 30 s');
    await sleep(250);
  }
  // A moment more for the web fonts.
  await sleep(1_000);
  report.tree = swaymsg('get_tree');
  report.outputs = swaymsg('get_outputs');
  report.shot = grim('sway-window.png');

  shell.kill('SIGTERM');
  let timer;
  report.shellExit = await Promise.race([
    exited,
    new Promise((r) => {
      timer = setTimeout(() => r('no exit within 15 s of SIGTERM'), 15_000);
    }),
  ]);
  clearTimeout(timer);
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  if (shell && shell.exitCode === null && shell.signalCode === null) shell.kill('SIGKILL');
  report.log = log;
  process.stdout.write(`${JSON.stringify(report)}\n`, () => process.exit(0));
}
