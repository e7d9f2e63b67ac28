// Helpers of the end-to-end suite: where things are, private environments, process groups
// that are always cleaned up, and small /proc readers.
import { spawn } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const shellBin = resolve(process.env.SHELL_BIN ?? join(repoRoot, 'build/test/shell'));
export const artifactsDir = resolve(process.env.ARTIFACTS_DIR ?? join(repoRoot, 'build/artifacts'));
export const withXvfb = join(repoRoot, 'scripts/with-xvfb');
export const withSway = join(repoRoot, 'scripts/with-sway');
export const appId = 'com.dorvelquist.devodiz';

export function ensureArtifactsDir() {
  mkdirSync(artifactsDir, { recursive: true });
  return artifactsDir;
}

/** Fails early with a clear message instead of a cascade of time-outs. */
export function requireShell() {
  if (!existsSync(shellBin)) {
    throw new Error(
      `no shell at ${shellBin}: build the test preset first (cmake --build --preset test)`,
    );
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Resolves with `promise`'s value, or with `fallback` after `ms`; leaves no timer behind. */
export function within(promise, ms, fallback = null) {
  let timer;
  return Promise.race([
    promise,
    new Promise((r) => {
      timer = setTimeout(() => r(fallback), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

/** Thrown by a `waitFor` probe when waiting longer cannot help (the process died). */
export class GiveUp extends Error {}

/**
 * Polls `probe` until it returns a truthy value; throws with `what` when `timeout` passes.
 * Errors of the probe count as "not yet", except GiveUp, which ends the wait at once.
 */
export async function waitFor(probe, { timeout = 10_000, interval = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (e) {
      if (e instanceof GiveUp) throw e;
      last = e;
    }
    if (Date.now() > deadline) {
      throw new Error(
        `timed out after ${timeout} ms waiting for ${what}${last ? `: ${last.message ?? last}` : ''}`,
      );
    }
    await sleep(interval);
  }
}

/**
 * A private home for one run of the shell: HOME, the XDG folders (data can be shared between
 * runs by passing the same `home`), a runtime dir of mode 0700 and a bin folder for stubs that
 * goes first on PATH.
 */
export class TempHome {
  constructor(name) {
    this.dir = mkdtempSync(join(tmpdir(), `devodiz-e2e-${name}-`));
    this.home = join(this.dir, 'home');
    this.data = join(this.home, '.local/share');
    this.cache = join(this.home, '.cache');
    this.config = join(this.home, '.config');
    this.runtime = join(this.dir, 'run');
    this.bin = join(this.dir, 'bin');
    for (const d of [this.data, this.cache, this.config, this.runtime, this.bin])
      mkdirSync(d, { recursive: true });
    chmodSync(this.runtime, 0o700);
  }

  /**
   * The environment of a shell run: the caller's, minus any display, plus the private folders.
   * Keys of `extra` whose value is undefined are removed. No agent runs beside these shells, so
   * TARNI_AGENT_MANAGED is "1" unless `extra` says otherwise. The session's screen is 1280 x 800
   * (DEVODIZ_TEST_SCREEN: the Xvfb screen, and the full-screen window's size where no window
   * manager sizes it) unless `extra` names another.
   */
  env(extra = {}) {
    const env = { ...process.env };
    for (const k of ['DISPLAY', 'WAYLAND_DISPLAY', 'WAYLAND_SOCKET', 'SWAYSOCK', 'XAUTHORITY'])
      delete env[k];
    Object.assign(env, {
      HOME: this.home,
      XDG_DATA_HOME: this.data,
      XDG_CACHE_HOME: this.cache,
      XDG_CONFIG_HOME: this.config,
      XDG_RUNTIME_DIR: this.runtime,
      PATH: `${this.bin}:${process.env.PATH ?? '/usr/bin:/bin'}`,
      // Containers often cannot start WebKit's bubblewrap sandbox; tests only, never the product.
      WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1',
      TARNI_AGENT_MANAGED: '1',
      DEVODIZ_TEST_SCREEN: '1280x800',
    });
    for (const [k, v] of Object.entries(extra)) {
      if (v === undefined) delete env[k];
      else env[k] = v;
    }
    return env;
  }

  /**
   * Puts a recording stand-in for `name` first on PATH. Each call appends one line to the
   * returned file: its arguments and the listed environment variables (those that are set).
   */
  stub(name, withEnv = []) {
    const record = join(this.dir, `${name}.calls`);
    const envLines = withEnv
      .map((v) => `  [ -n "\${${v}+set}" ] && printf '${v}=%s\\037' "\$${v}"`)
      .join('\n');
    const script = `#!/bin/sh
# Records how it was called; does nothing else.
{
  sep=''
  for a in "$@"; do printf '%s%s' "$sep" "$a"; sep=$(printf '\\037'); done
  printf '\\036'
${envLines}
  printf '\\n'
} >> '${record}'
exit 0
`;
    const path = join(this.bin, name);
    writeFileSync(path, script, { mode: 0o755 });
    return record;
  }

  cleanup() {
    rmSync(this.dir, { recursive: true, force: true });
  }
}

/** Reads a stub's record: one entry { args, env } per call. */
export function readCalls(record) {
  if (!existsSync(record)) return [];
  return readFileSync(record, 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      const [argText, envText = ''] = line.split('\x1e');
      const args = argText === '' ? [] : argText.split('\x1f');
      const env = {};
      for (const entry of envText.split('\x1f').filter(Boolean)) {
        const eq = entry.indexOf('=');
        env[entry.slice(0, eq)] = entry.slice(eq + 1);
      }
      return { args, env };
    });
}

// Groups still running when this process ends are stopped: on a signal, TERM first so that
// the display scripts can clean up, then KILL; at a plain exit (only synchronous work is
// possible there), KILL.
const liveGroups = new Set();
function signalLiveGroups(signal) {
  for (const pgid of liveGroups) {
    try {
      process.kill(-pgid, signal);
    } catch {
      /* already gone */
    }
  }
}
process.on('exit', () => signalLiveGroups('SIGKILL'));
for (const [signal, code] of [
  ['SIGINT', 130],
  ['SIGTERM', 143],
  ['SIGHUP', 129],
]) {
  process.on(signal, () => {
    signalLiveGroups('SIGTERM');
    setTimeout(() => process.exit(code), 2_000);
  });
}

/**
 * Starts a command as the leader of its own process group, so that everything it starts
 * (Xvfb, sway, the driver, the shell, WebKit's processes) can be stopped together.
 */
export function startGroup(
  command,
  args,
  { env = process.env, cwd = repoRoot, name = command } = {},
) {
  const child = spawn(command, args, {
    env,
    cwd,
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  liveGroups.add(child.pid);
  const out = { stdout: '', stderr: '' };
  child.stdout.setEncoding('utf8').on('data', (d) => (out.stdout += d));
  child.stderr.setEncoding('utf8').on('data', (d) => (out.stderr += d));
  const exited = new Promise((res) => {
    child.on('exit', (code, signal) => res({ code, signal }));
    child.on('error', (error) => res({ code: null, signal: null, error }));
  });
  const group = {
    name,
    pid: child.pid,
    out,
    exited,
    get running() {
      return child.exitCode === null && child.signalCode === null;
    },
    /** Waits for the leader's own exit (the rest of the group may still be winding down). */
    async wait(timeout = 30_000) {
      const result = await within(exited, timeout);
      if (!result) throw new Error(`${name} did not exit within ${timeout} ms\n${group.log()}`);
      return result;
    },
    /** TERM to the whole group, KILL after `grace` ms; resolves when no member is left. */
    async stop(grace = 5_000) {
      const signalGroup = (sig) => {
        try {
          process.kill(-child.pid, sig);
        } catch {
          /* group already empty */
        }
      };
      signalGroup('SIGTERM');
      const gone = await within(
        (async () => {
          await exited;
          await waitFor(() => groupMembers(child.pid).length === 0, {
            timeout: grace,
            what: 'group',
          });
          return true;
        })().catch(() => false),
        grace,
        false,
      );
      if (!gone) signalGroup('SIGKILL');
      await exited;
      await waitFor(() => groupMembers(child.pid).length === 0, {
        timeout: 5_000,
        what: `${name} group to end`,
      }).catch(() => {});
      liveGroups.delete(child.pid);
    },
    log() {
      return `--- ${name} stdout ---\n${out.stdout}\n--- ${name} stderr ---\n${out.stderr}`;
    },
  };
  return group;
}

/** One row of /proc/<pid>/stat: the fields the suite needs. */
export function procStat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const close = text.lastIndexOf(')');
    const comm = text.slice(text.indexOf('(') + 1, close);
    const fields = text.slice(close + 2).split(' ');
    return { pid, comm, state: fields[0], ppid: Number(fields[1]), pgrp: Number(fields[2]) };
  } catch {
    return null;
  }
}

function allProcs() {
  return readdirSync('/proc')
    .filter((n) => /^\d+$/.test(n))
    .map((n) => procStat(Number(n)))
    .filter(Boolean);
}

/** Live (non-zombie) processes of a process group. */
export function groupMembers(pgid) {
  return allProcs().filter((p) => p.pgrp === pgid && p.state !== 'Z');
}

/** Every live descendant of `pid`. */
export function descendants(pid) {
  const procs = allProcs();
  const found = [];
  let frontier = [pid];
  while (frontier.length) {
    const next = procs.filter((p) => frontier.includes(p.ppid) && p.state !== 'Z');
    found.push(...next);
    frontier = next.map((p) => p.pid);
  }
  return found;
}

/** True while the process exists and is not a zombie. */
export function alive(pid) {
  const s = procStat(pid);
  return s !== null && s.state !== 'Z';
}

/** The environment a process was started with, as an object. */
export function procEnviron(pid) {
  const env = {};
  for (const entry of readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0')) {
    if (!entry) continue;
    const eq = entry.indexOf('=');
    env[entry.slice(0, eq)] = entry.slice(eq + 1);
  }
  return env;
}

/** Finds the shell among the descendants of `root` (the process started from SHELL_BIN). */
export function findShell(root) {
  const comm = shellBin.split('/').pop().slice(0, 15);
  return descendants(root).find((p) => p.comm === comm) ?? null;
}

/** Finds WebKit's web content process started by `shellPid`. */
export function findWebProcess(shellPid) {
  return descendants(shellPid).find((p) => p.comm.startsWith('WebKitWebProces')) ?? null;
}

/** A TCP port on the loopback interface that was free a moment ago. */
export function freePort() {
  return new Promise((res, rej) => {
    const srv = createServer();
    srv.unref();
    srv.on('error', rej);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => res(port));
    });
  });
}

/**
 * Starts `command` on a private Xvfb display with a private session bus, so that nothing
 * reaches the machine's own bus and GTK does not autolaunch one that outlives the test.
 */
export function startOnXvfb(command, args, options = {}) {
  return startGroup(withXvfb, ['dbus-run-session', '--', command, ...args], {
    name: command,
    ...options,
  });
}

/** Counts distinct colours of an 8-bit RGB/RGBA PNG (grim's and WebDriver's), up to `limit`. */
export { pngColours } from './png.mjs';

/**
 * Runs a scenario script of this folder inside scripts/with-sway (as the test user) with the
 * shell, and resolves with the JSON report it prints last. `libs` names the modules of lib/ it
 * imports; as arguments they are made readable for the test user.
 */
export async function runSwayScenario(scenario, libs, timeout = 120_000) {
  requireShell();
  const env = {
    ...process.env,
    SHELL_BIN: shellBin,
    ARTIFACTS_DIR: artifactsDir,
    TARNI_AGENT_MANAGED: '1',
    // Containers often cannot start WebKit's bubblewrap sandbox; tests only, never the product.
    WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1',
  };
  for (const k of ['DISPLAY', 'WAYLAND_DISPLAY', 'SWAYSOCK']) delete env[k];
  const args = [
    process.execPath,
    join(repoRoot, 'tests/e2e', scenario),
    ...libs.map((name) => join(repoRoot, 'tests/e2e/lib', name)),
  ];
  const group = startGroup(withSway, args, { env, name: 'with-sway' });
  try {
    const exit = await group.wait(timeout);
    if (exit.code !== 0) throw new Error(`with-sway exited with ${exit.code}\n${group.log()}`);
    return JSON.parse(group.out.stdout.trim().split('\n').pop());
  } finally {
    await group.stop();
  }
}
