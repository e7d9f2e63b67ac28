// What the whole-process benchmarks of the real shell share: the machine's load, medians of
// runs, the resident memory of the shell's processes, a private network namespace with
// loopback only, and the headless sway that screen probes need (grim reads its output).
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { descendants, procStat } from '../../tests/e2e/lib/harness.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

/** The load average over 1, 5 and 15 minutes, as /proc/loadavg says. */
export const loadAverage = () =>
  readFileSync('/proc/loadavg', 'ascii').split(' ').slice(0, 3).join(' ');

/** The median of a list of numbers (the mean of the middle two for an even count). */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

/** Count, median, 95th percentile, best and worst of `values`, rounded to 0.1. */
export function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const round = (v) => +v.toFixed(1);
  return {
    n: sorted.length,
    median: round(median(sorted)),
    p95: round(sorted[Math.min(sorted.length - 1, Math.floor(0.95 * sorted.length))] ?? NaN),
    best: round(sorted[0] ?? NaN),
    worst: round(sorted[sorted.length - 1] ?? NaN),
  };
}

/** Resident memory of one process in KiB: {rss, pss}, or null once it is gone. */
export function memoryKib(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'ascii');
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(text)?.[1] ?? 0);
    return { rss: field('Rss'), pss: field('Pss') };
  } catch {
    return null;
  }
}

/**
 * The shell and every process it started, each with its resident memory: [{pid, comm, rss,
 * pss}] (KiB), the shell first. WebKit's web processes are those whose name starts with
 * "WebKitWebProces" (the kernel cuts names at 15 characters).
 */
export function shellProcesses(shellPid) {
  const out = [];
  for (const p of [procStat(shellPid), ...descendants(shellPid)]) {
    const memory = p && memoryKib(p.pid);
    if (memory) out.push({ pid: p.pid, comm: p.comm, ...memory });
  }
  return out;
}

export const isWebProcess = (p) => p.comm.startsWith('WebKitWebProces');

/** Sums {rss, pss} over `processes`. */
export const sumMemory = (processes) =>
  processes.reduce((s, p) => ({ rss: s.rss + p.rss, pss: s.pss + p.pss }), { rss: 0, pss: 0 });

/**
 * Runs this benchmark again inside a network namespace of its own with only loopback up, unless
 * it runs in one already: whatever the shell or its pages ask for can reach nothing else. Call
 * first; returns only inside the namespace.
 */
export function loopbackOnly() {
  if (process.env.DEVODIZ_BENCH_NETWORK_READY === '1') return;
  const run = spawnSync(
    'unshare',
    ['-n', 'sh', '-c', 'ip link set lo up && exec "$0" "$@"', process.execPath, ...process.argv.slice(1)],
    { stdio: 'inherit', env: { ...process.env, DEVODIZ_BENCH_NETWORK_READY: '1' } },
  );
  if (run.error) throw run.error;
  process.exit(run.status ?? 1);
}

/**
 * Runs this benchmark again inside a private headless sway (scripts/with-sway, as its test
 * user: sway refuses root) unless it runs in one already; the run's last stdout line is its JSON
 * report, handed to `report(parsed)` outside. Call after `loopbackOnly`; returns only inside
 * sway. SHELL_BIN and AGENT_BIN default to the test build's.
 */
export async function insideSway(report, timeoutMs) {
  if (process.env.DEVODIZ_BENCH_IN_SWAY === '1') return;
  const env = {
    ...process.env,
    DEVODIZ_BENCH_IN_SWAY: '1',
    SHELL_BIN: resolve(process.env.SHELL_BIN ?? join(repo, 'build/test/shell')),
    AGENT_BIN: resolve(process.env.AGENT_BIN ?? join(repo, 'build/test/devodiz-agent')),
    TARNI_AGENT_MANAGED: '1',
    // Containers often cannot start WebKit's bubblewrap sandbox; benchmarks only.
    WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1',
  };
  for (const k of ['DISPLAY', 'WAYLAND_DISPLAY', 'SWAYSOCK']) delete env[k];
  const child = spawn(join(repo, 'scripts/with-sway'), [process.execPath, ...process.argv.slice(1)], {
    env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let out = '';
  child.stdout.on('data', (d) => (out += d));
  const timer = setTimeout(() => child.kill('SIGTERM'), timeoutMs);
  const code = await new Promise((ok) => child.on('exit', (c) => ok(c)));
  clearTimeout(timer);
  const last = out.trim().split('\n').pop() ?? '';
  let parsed;
  try {
    parsed = JSON.parse(last);
  } catch {
    console.error(`the run inside sway ended with ${code} and no report:\n${out}`);
    process.exit(1);
  }
  report(parsed);
  process.exit(parsed.errors?.length ? 1 : 0);
}

/** A grim shot of `rect` on the sway output as raw pixels: {width, height, pixels (RGB)}. */
export function grabRect(rect) {
  const geometry = `${Math.round(rect.x)},${Math.round(rect.y)} ${Math.round(rect.width)}x${Math.round(rect.height)}`;
  const shot = spawnSync('grim', ['-t', 'ppm', '-g', geometry, '-'], {
    maxBuffer: 64 * 1024 * 1024,
    timeout: 10_000,
  });
  if (shot.status !== 0) throw new Error(`grim failed: ${shot.stderr}`);
  return parsePpm(shot.stdout);
}

/** A binary PPM (P6, 8 bits) as {width, height, pixels}. */
export function parsePpm(buffer) {
  let at = 0;
  const fields = [];
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(buffer[at]))) at++;
    if (buffer[at] === 0x23) {
      while (buffer[at] !== 0x0a) at++;
      continue;
    }
    let start = at;
    while (!/\s/.test(String.fromCharCode(buffer[at]))) at++;
    fields.push(buffer.subarray(start, at).toString('ascii'));
  }
  at++;
  const [magic, width, height, max] = fields;
  if (magic !== 'P6' || max !== '255') throw new Error(`not an 8-bit P6 image: ${fields}`);
  return { width: Number(width), height: Number(height), pixels: buffer.subarray(at) };
}

/** The share of the pixels of `image` within 8 of `colour` ([r, g, b]) on each channel. */
export function shareOf(image, colour) {
  const { pixels } = image;
  let hits = 0;
  const count = pixels.length / 3;
  for (let i = 0; i < pixels.length; i += 3) {
    if (colour.every((c, k) => Math.abs(pixels[i + k] - c) <= 8)) hits++;
  }
  return count ? hits / count : 0;
}
