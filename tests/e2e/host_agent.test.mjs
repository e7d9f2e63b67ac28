// The agent launch of the real shell on a private Xvfb display: stand-in agent scripts placed
// beside a copy of the shell (the agent is looked up beside the shell's own executable), the
// exact lines its output becomes on the shell's standard error, the failure and the managed
// paths, and the start that stops when the shell's own path is unknown.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  findShell,
  GiveUp,
  readCalls,
  requireShell,
  shellBin,
  startOnXvfb,
  TempHome,
  waitFor,
} from './lib/harness.mjs';

const agentKill = ['-9', '-f', 'devodiz-agent'];
// The last setup step reports itself whether or not its service is built yet.
const lastStep = /notification server is not built yet|DBus Interceptor/;

/**
 * Runs a copy of the shell with `agentScript` (shell text, or null for no agent) beside it until
 * `until(stdout, stderr)` holds, then stops it with SIGTERM. Returns the output, the pkill calls
 * and whether the agent ran.
 */
async function runWithAgent(agentScript, { env = {}, until, expectExit = false } = {}) {
  requireShell();
  const home = new TempHome('agent');
  try {
    const app = join(home.dir, 'app');
    mkdirSync(app);
    const shell = join(app, 'shell');
    copyFileSync(shellBin, shell);
    const ranMarker = join(home.dir, 'agent-ran');
    if (agentScript !== null) {
      writeFileSync(join(app, 'devodiz-agent'), `#!/bin/sh\n: > '${ranMarker}'\n${agentScript}\n`, {
        mode: 0o755,
      });
    }
    const pkill = home.stub('pkill');
    const group = startOnXvfb(shell, [], {
      env: home.env({ TARNI_AGENT_MANAGED: undefined, ...env }),
      name: 'shell',
    });
    try {
      if (expectExit) {
        const exit = await group.wait(30_000);
        return { exit, ...group.out, calls: readCalls(pkill), agentRan: existsSync(ranMarker) };
      }
      await waitFor(
        () => {
          if (!group.running) throw new GiveUp(`the shell ended early\n${group.log()}`);
          return until(group.out.stdout, group.out.stderr);
        },
        { timeout: 40_000, interval: 50, what: 'the expected output' },
      );
      const running = findShell(group.pid);
      assert.ok(running, `the shell is not running any more\n${group.log()}`);
      process.kill(running.pid, 'SIGTERM');
      const exit = await group.wait(20_000);
      return { exit, ...group.out, calls: readCalls(pkill), agentRan: existsSync(ranMarker) };
    } finally {
      await group.stop();
    }
  } finally {
    home.cleanup();
  }
}

/** The index of `message` in `text`, asserting that it is there, whole. */
function at(text, message, log) {
  const i = text.indexOf(message);
  assert.notEqual(i, -1, `missing ${JSON.stringify(message)}\n--- stderr ---\n${log}`);
  return i;
}

describe('agent sidecar of the real shell', { timeout: 400_000 }, () => {
  it('prints each agent line with its prefix and an empty line, then the exit code', async () => {
    const r = await runWithAgent('echo ready; exit 3', {
      until: (_, err) => err.includes('[agent] terminated'),
    });
    const line = at(r.stderr, '[agent/stdout] ready\n\n', r.stderr);
    const end = at(r.stderr, '[agent] terminated with code: Some(3), signal: None\n', r.stderr);
    assert.ok(line < end, 'the terminated line came before the agent line');
    assert.match(r.stdout, /^Production mode: devodiz-agent sidecar launched\.$/m);
    // One kill of old agents before the start, one at exit.
    assert.deepEqual(
      r.calls.map((c) => c.args),
      [agentKill, agentKill],
    );
    assert.deepEqual(r.exit, { code: 0, signal: null }, r.stderr);
  });

  it('reports an agent killed by a signal', async () => {
    const r = await runWithAgent('kill -9 $$', {
      until: (_, err) => err.includes('[agent] terminated'),
    });
    at(r.stderr, '[agent] terminated with code: None, signal: Some(9)\n', r.stderr);
  });

  it('replaces invalid bytes, splits at a lone carriage return and prefixes standard error', async () => {
    const r = await runWithAgent(
      "printf 'bad \\377 byte\\n'; printf 'err line\\n' >&2; printf 'a\\rb'",
      { until: (_, err) => err.includes('[agent] terminated') },
    );
    at(r.stderr, '[agent/stdout] bad \uFFFD byte\n\n', r.stderr);
    at(r.stderr, '[agent/stderr] err line\n\n', r.stderr);
    const a = at(r.stderr, '[agent/stdout] a\r\n', r.stderr);
    const b = at(r.stderr, '[agent/stdout] b\n', r.stderr);
    assert.ok(a < b);
    at(r.stderr, '[agent] terminated with code: Some(0), signal: None\n', r.stderr);
  });

  it('gives the agent an already closed standard input', async () => {
    const r = await runWithAgent('cat; echo stdin-ended', {
      until: (_, err) => err.includes('[agent] terminated'),
    });
    at(r.stderr, '[agent/stdout] stdin-ended\n\n', r.stderr);
    at(r.stderr, '[agent] terminated with code: Some(0), signal: None\n', r.stderr);
  });

  it('reports a missing agent and still starts the services', async () => {
    const r = await runWithAgent(null, { until: (out, err) => lastStep.test(out + err) });
    at(
      r.stderr,
      'Failed to spawn devodiz-agent sidecar (it may not be signed properly): No such file or directory\n',
      r.stderr,
    );
    const combined = r.stdout + r.stderr;
    assert.match(combined, lastStep);
    assert.doesNotMatch(r.stdout, /Production mode/);
    assert.deepEqual(r.exit, { code: 0, signal: null }, r.stderr);
  });

  it('neither kills, starts nor reports an agent that the init system manages', async () => {
    const r = await runWithAgent('echo should-not-run', {
      // Keeps the accessibility registry, which shares the bus's standard output, away.
      env: { TARNI_AGENT_MANAGED: '1', NO_AT_BRIDGE: '1' },
      until: (out, err) => lastStep.test(out + err),
    });
    assert.equal(r.stdout.split('\n')[0], 'Agent is systemd-managed; skipping sidecar spawn.');
    assert.deepEqual(r.calls, [], 'pkill ran');
    assert.equal(r.agentRan, false, 'the agent was started');
    assert.doesNotMatch(r.stderr, /\[agent/);
  });

  it('stops the start with a non-zero status when its own path is unknown', async () => {
    const r = await runWithAgent('echo should-not-run', {
      env: { DEVODIZ_TEST_HIDE_SELF_EXE: '1' },
      expectExit: true,
    });
    assert.deepEqual(r.exit, { code: 101, signal: null }, r.stderr);
    assert.match(r.stderr, /failed to create devodiz-agent sidecar command/);
    assert.equal(r.agentRan, false);
  });
});
