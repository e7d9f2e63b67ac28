// A smoke check of the product build (SHELL_BIN: the release `shell`, its stand-in agent beside
// it): the shell starts under a private Xvfb, launches its sidecar, serves the shell API with
// the exact answer of `set_sink`, and stops cleanly on SIGTERM, ending its agent.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  alive,
  descendants,
  findShell,
  GiveUp,
  requireShell,
  shellBin,
  startOnXvfb,
  TempHome,
  waitFor,
} from './lib/harness.mjs';

const SET_SINK_ANSWER = '{"message":"Sink ID or name is required","success":false}';

describe('product build', { timeout: 120_000 }, () => {
  it('starts, answers set_sink and stops cleanly', async () => {
    requireShell();
    const home = new TempHome('release');
    // The stale-agent clean-up would reach every agent of this user on the machine.
    home.stub('pkill');
    const group = startOnXvfb(shellBin, [], {
      env: home.env({ TARNI_AGENT_MANAGED: undefined }),
      name: 'release shell',
    });
    try {
      const running = () => {
        if (!group.running) throw new GiveUp(`the shell ended early\n${group.log()}`);
      };
      await waitFor(
        () => (running(), group.out.stdout.includes('devodiz-agent sidecar launched')),
        { timeout: 40_000, what: 'the sidecar' },
      );
      const socket = join(home.runtime, 'tarni', 'shell.sock');
      await waitFor(() => (running(), existsSync(socket)), {
        timeout: 30_000,
        what: 'shell.sock',
      });
      const answer = await waitFor(
        () => {
          running();
          return execFileSync(
            'curl',
            [
              '-s',
              '--max-time',
              '5',
              '--unix-socket',
              socket,
              '-X',
              'POST',
              '--data-binary',
              'x',
              'http://localhost/audio/set_sink',
            ],
            { encoding: 'utf8' },
          );
        },
        { timeout: 20_000, what: 'the set_sink answer' },
      );
      assert.equal(answer, SET_SINK_ANSWER);

      const shell = findShell(group.pid);
      assert.ok(shell, group.log());
      const agent = descendants(shell.pid).find((p) => p.comm === 'devodiz-agent');
      assert.ok(agent, `no agent beside the release shell\n${group.log()}`);
      process.kill(shell.pid, 'SIGTERM');
      const exit = await group.wait(20_000);
      assert.deepEqual(exit, { code: 0, signal: null }, group.log());
      await waitFor(() => !alive(agent.pid), { timeout: 2_000, what: 'the agent to end' });
    } finally {
      await group.stop();
      home.cleanup();
    }
  });
});
