// The agent launch of the real shell on a private Xvfb display: stand-in agent scripts placed
// beside a copy of the shell (the agent is looked up beside the shell's own executable), the
// exact lines its output becomes on the shell's standard error, the failure and the managed
// paths, the start that stops when the shell's own path is unknown, and the agent's life: it
// ends with the shell however the shell ends, and the clean-up of a stale agent ends nothing
// but this user's processes named exactly `devodiz-agent`.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { describe, it } from 'node:test';
import {
  alive,
  descendants,
  findShell,
  GiveUp,
  readCalls,
  requireShell,
  shellBin,
  sleep,
  startGroup,
  startOnXvfb,
  TempHome,
  waitFor,
} from './lib/harness.mjs';

const agentBin = process.env.AGENT_BIN ?? join(dirname(shellBin), 'devodiz-agent');
// The clean-up of a stale agent before the start; nothing is run by name at exit.
const agentKill = ['-9', '-x', '-u', String(process.geteuid()), 'devodiz-agent'];
// How long an agent may take to go once its shell has gone.
const AGENT_GONE_WITHIN = 2_000; // ms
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
    // One clean-up of stale agents before the start; the exit ends the started agent by its
    // own process, not by name.
    assert.deepEqual(
      r.calls.map((c) => c.args),
      [agentKill],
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

/**
 * Starts a copy of the shell with an agent beside it: the stand-in agent program (`file`) or a
 * script (`script`) that notes its pid before running. Returns the group and a reader of the
 * agent's pid (null until known).
 */
function startShellWithAgent(home, { file, script, env = {} }) {
  requireShell();
  const app = join(home.dir, 'app');
  mkdirSync(app);
  const shell = join(app, 'shell');
  copyFileSync(shellBin, shell);
  const agentPath = join(app, 'devodiz-agent');
  const pidFile = join(home.dir, 'agent.pid');
  if (file) {
    copyFileSync(file, agentPath);
    execFileSync('chmod', ['755', agentPath]);
  } else {
    writeFileSync(
      agentPath,
      `#!/bin/sh\necho $$ > '${pidFile}.new'\nmv '${pidFile}.new' '${pidFile}'\n${script}\n`,
      {
        mode: 0o755,
      },
    );
  }
  const pkill = home.stub('pkill');
  const group = startOnXvfb(shell, [], {
    env: home.env({ TARNI_AGENT_MANAGED: undefined, ...env }),
    name: 'shell',
  });
  const agentPid = () => {
    if (file) {
      const shellProc = findShell(group.pid);
      return shellProc
        ? (descendants(shellProc.pid).find((p) => p.comm === 'devodiz-agent')?.pid ?? null)
        : null;
    }
    return existsSync(pidFile) ? Number(readFileSync(pidFile, 'utf8').trim()) || null : null;
  };
  return { group, agentPid, pkill };
}

/** True once `pid` has been gone (or a zombie) for good, polled for up to `ms`. */
async function goneWithin(pid, ms) {
  return waitFor(() => !alive(pid), { timeout: ms, interval: 50, what: `process ${pid} to end` })
    .then(() => true)
    .catch(() => false);
}

// An agent that ignores SIGTERM: only an explicit end by the shell stops it, never the
// parent-death signal, so these cases show the shell's own clean-up.
const stubbornAgent = "trap '' TERM\nexec sleep 600";

describe('agent life beside the real shell', { timeout: 300_000 }, () => {
  it('ends the agent when the shell is killed with SIGKILL', async () => {
    const home = new TempHome('agent-kill');
    const { group, agentPid } = startShellWithAgent(home, { file: agentBin });
    try {
      const pid = await waitFor(
        () => {
          if (!group.running) throw new GiveUp(`the shell ended early\n${group.log()}`);
          return agentPid();
        },
        { timeout: 40_000, what: 'the agent to run' },
      );
      // The agent serves its socket: it is really up, not just forked.
      await waitFor(() => existsSync(join(home.runtime, 'tarni', 'tarni.sock')), {
        timeout: 20_000,
        what: `the agent's socket\n${group.log()}`,
      });
      const shell = findShell(group.pid);
      assert.ok(shell, `the shell is not running\n${group.log()}`);
      process.kill(shell.pid, 'SIGKILL');
      await waitFor(() => !alive(shell.pid), { what: 'the shell to die' });
      assert.ok(
        await goneWithin(pid, AGENT_GONE_WITHIN),
        `the agent ${pid} outlived the killed shell\n${group.log()}`,
      );
    } finally {
      await group.stop();
      home.cleanup();
    }
  });

  it('ends the agent on the normal exit, by its own process', async () => {
    const home = new TempHome('agent-term');
    const { group, agentPid, pkill } = startShellWithAgent(home, { script: stubbornAgent });
    try {
      const pid = await waitFor(
        () => {
          if (!group.running) throw new GiveUp(`the shell ended early\n${group.log()}`);
          return agentPid() && group.out.stdout.includes('sidecar launched') && agentPid();
        },
        { timeout: 40_000, what: 'the agent to run' },
      );
      const shell = findShell(group.pid);
      process.kill(shell.pid, 'SIGTERM');
      const exit = await group.wait(20_000);
      assert.deepEqual(exit, { code: 0, signal: null }, group.log());
      assert.ok(
        await goneWithin(pid, AGENT_GONE_WITHIN),
        `the agent ${pid} outlived the shell's exit\n${group.log()}`,
      );
      assert.deepEqual(
        readCalls(pkill).map((c) => c.args),
        [agentKill],
      );
    } finally {
      await group.stop();
      home.cleanup();
    }
  });

  it('ends the agent it started when the start fails with status 101', async () => {
    const home = new TempHome('agent-101');
    const { group, agentPid } = startShellWithAgent(home, {
      script: stubbornAgent,
      env: { DEVODIZ_TEST_FAIL_TRACKER_THREAD: '1' },
    });
    try {
      const exit = await group.wait(40_000);
      assert.deepEqual(exit, { code: 101, signal: null }, group.log());
      assert.match(group.out.stderr, /Failed to setup app: failed to spawn thread/);
      assert.match(group.out.stdout, /sidecar launched/);
      await sleep(AGENT_GONE_WITHIN);
      // Ended by the shell before it went, possibly before the script noted its pid.
      const pid = agentPid();
      assert.ok(pid === null || !alive(pid), `the agent ${pid} outlived the failed start`);
    } finally {
      await group.stop();
      home.cleanup();
    }
  });

  it('leaves an agent that the init system runs alone when the shell is killed', async () => {
    const home = new TempHome('agent-managed');
    const agent = startGroup(agentBin, [], { env: home.env(), name: 'devodiz-agent' });
    const { group, pkill } = startShellWithAgent(home, {
      script: 'echo should-not-run',
      env: { TARNI_AGENT_MANAGED: '1', NO_AT_BRIDGE: '1' },
    });
    try {
      await waitFor(
        () => {
          if (!group.running) throw new GiveUp(`the shell ended early\n${group.log()}`);
          return lastStep.test(group.out.stdout + group.out.stderr);
        },
        { timeout: 40_000, what: 'the last setup step' },
      );
      const shell = findShell(group.pid);
      process.kill(shell.pid, 'SIGKILL');
      await waitFor(() => !alive(shell.pid), { what: 'the shell to die' });
      await sleep(AGENT_GONE_WITHIN);
      assert.ok(alive(agent.pid), `the managed agent was ended\n${agent.log()}`);
      assert.deepEqual(readCalls(pkill), [], 'pkill ran');
    } finally {
      await group.stop();
      await agent.stop();
      home.cleanup();
    }
  });
});

/** True when this machine lets the suite make a private pid namespace. */
function canUnshare(args) {
  try {
    execFileSync('unshare', [...args, 'true'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

describe('clean-up of a stale agent', { timeout: 120_000 }, () => {
  // The real pkill runs here, so the shell runs as pid 1's child in a private pid namespace:
  // nothing outside it (other runs' agents) can be matched.
  const unshare = [
    ...(process.geteuid() === 0 ? [] : ['--user', '--map-root-user']),
    '--pid',
    '--fork',
    '--mount-proc',
  ];
  const skip = canUnshare(unshare) ? false : 'no private pid namespace can be made here';

  it(
    'ends a stale agent of this user and spares a process that only names it',
    { skip },
    async () => {
      requireShell();
      const home = new TempHome('agent-stale');
      const app = join(home.dir, 'app');
      mkdirSync(app);
      const shell = join(app, 'shell');
      copyFileSync(shellBin, shell);
      // No agent beside this shell: the only `devodiz-agent` is the stale one.
      const stale = join(home.dir, 'stale', 'devodiz-agent');
      mkdirSync(dirname(stale));
      copyFileSync('/bin/sleep', stale);
      execFileSync('chmod', ['755', stale]);
      const init = join(home.dir, 'init.sh');
      writeFileSync(
        init,
        `#!/bin/bash
# pid 1 of the namespace: refuses to run the shell (and its real pkill) anywhere else.
[ "$$" = 1 ] || { echo "not in a private pid namespace" >&2; exit 97; }
trap 'exit 0' TERM
'${stale}' 600 &
stale=$!
# Named "sleep"; its command line is "devodiz-agent 600".
bash -c 'exec -a devodiz-agent sleep 600' &
decoy=$!
until [ "$(cat /proc/$stale/comm 2>/dev/null)" = devodiz-agent ] &&
      [ "$(cat /proc/$decoy/comm 2>/dev/null)" = sleep ]; do sleep 0.05; done
echo "decoys ready"
'${shell}'
echo "shell exited $?"
sleep 600 &
wait
`,
        { mode: 0o755 },
      );
      const group = startOnXvfb('unshare', [...unshare, init], {
        env: home.env({ TARNI_AGENT_MANAGED: undefined }),
        name: 'namespace',
      });
      try {
        const decoys = await waitFor(
          () => {
            if (!group.running) throw new GiveUp(`the namespace ended early\n${group.log()}`);
            if (!group.out.stdout.includes('decoys ready')) return null;
            const procs = descendants(group.pid);
            const byName = (name) => procs.find((p) => p.comm === name)?.pid ?? null;
            const found = { stale: byName('devodiz-agent'), decoy: byName('sleep') };
            return found.stale && found.decoy ? found : null;
          },
          { timeout: 20_000, what: 'the two stand-ins' },
        );
        const decoyCmdline = readFileSync(`/proc/${decoys.decoy}/cmdline`, 'utf8');
        assert.equal(decoyCmdline, 'devodiz-agent\u0000600\u0000');
        // The clean-up runs before the agent's start, which fails here (no agent beside it).
        await waitFor(
          () => {
            if (!group.running) throw new GiveUp(`the namespace ended early\n${group.log()}`);
            return group.out.stderr.includes('Failed to spawn devodiz-agent sidecar');
          },
          { timeout: 40_000, what: 'the agent start' },
        );
        assert.ok(await goneWithin(decoys.stale, AGENT_GONE_WITHIN), 'the stale agent survived');
        assert.ok(
          alive(decoys.decoy),
          `the shell's start killed a process named sleep\n${group.log()}`,
        );

        const running = findShell(group.pid);
        assert.ok(running, `the shell is not running\n${group.log()}`);
        process.kill(running.pid, 'SIGTERM');
        await waitFor(() => group.out.stdout.includes('shell exited'), {
          timeout: 20_000,
          what: `the shell to exit\n${group.log()}`,
        });
        assert.match(group.out.stdout, /shell exited 0/);
        assert.ok(
          alive(decoys.decoy),
          `the shell's exit killed a process named sleep\n${group.log()}`,
        );
      } finally {
        await group.stop();
        home.cleanup();
      }
    },
  );
});
