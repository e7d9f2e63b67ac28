// Agent → page latency through the real shell: event lines written by the stand-in agent and
// the first piece of a chat stream, each stamped with the wall-clock time of its write and
// timed again in the desktop page when its listener runs.
//   node bench/agent_events.mjs            (needs build/test/shell and build/test/devodiz-agent)
// Prints one line per scenario: count, lost, out-of-order, p50/p99/max in ms.
// Figures (Xvfb, 8 cores shared, load 21-24), one delivery to a page at a time, what waits
// meanwhile going together, against one delivery per main-thread turn: 2,000 lines as fast as
// possible p50 164 ms, p99 230 ms (was 536 and 588); 60 lines/s p50 1.8 ms, p99 84 ms (was 2.0
// and 56); the first chat piece p50 1.4 ms, p99 30 ms (was 1.7 and 87). Nothing lost or out of
// order on either side.
import { existsSync } from 'node:fs';
import { request } from 'node:http';
import { dirname, join } from 'node:path';
import { shellBin, sleep, startGroup, TempHome, waitFor } from '../tests/e2e/lib/harness.mjs';
import { Driver } from '../tests/e2e/lib/webdriver.mjs';
import { quantile } from './lib/figures.mjs';

const agentBin = process.env.AGENT_BIN ?? join(dirname(shellBin), 'devodiz-agent');

function callAgent(socketPath, method, path, body) {
  return new Promise((resolve, reject) => {
    const req = request({ socketPath, method, path, headers: { host: 'localhost' } }, (res) => {
      let text = '';
      res.setEncoding('utf8').on('data', (d) => (text += d));
      res.on('end', () => resolve({ status: res.statusCode, body: text ? JSON.parse(text) : null }));
    });
    req.on('error', reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}


function report(name, expected, received) {
  const latencies = received.map((r) => r.ms).sort((a, b) => a - b);
  let outOfOrder = 0;
  for (let i = 1; i < received.length; i++) if (received[i].i < received[i - 1].i) outOfOrder++;
  const fmt = (v) => (v === undefined ? 'n/a' : v.toFixed(2));
  console.log(
    `${name}: ${received.length}/${expected} received, lost ${expected - received.length}, ` +
      `out of order ${outOfOrder}, p50 ${fmt(quantile(latencies, 0.5))} ms, ` +
      `p99 ${fmt(quantile(latencies, 0.99))} ms, max ${fmt(latencies.at(-1))} ms`,
  );
}

const home = new TempHome('bench-agent-events');
const socket = join(home.runtime, 'tarni', 'tarni.sock');
const agent = startGroup(agentBin, ['--test', '--heartbeat-ms', '60000'], {
  env: home.env(),
  name: 'devodiz-agent',
});
let driver;
let session;
try {
  await waitFor(() => existsSync(socket), { what: "the agent's socket" });
  driver = await Driver.start(home.env());
  session = await driver.newSession();
  await session.waitForApp();
  await waitFor(
    async () => (await callAgent(socket, 'GET', '/_test/state')).body.event_streams === 1,
    { timeout: 15_000, what: 'the shell to hold the event stream' },
  );
  await session.exec(async () => {
    window.__bench = [];
    await window.__DEVODIZ__.event.listen('state_event', (ev) => {
      const now = performance.timeOrigin + performance.now();
      const line = JSON.parse(ev.payload);
      window.__bench.push({ i: line.payload.i, ms: now - line.payload.t / 1000 });
    });
  });

  const pad = 'x'.repeat(1024 - 60);
  const line = (i) => `{"type":"bench","payload":{"i":${i},"t":@STAMP@,"pad":"${pad}"}}\n`;
  const scenarios = [
    { name: '2000 lines of 1 KB, as fast as possible', count: 2000, delay: () => 0 },
    // 60 lines a second for 30 s: 17, 17, 16 ms apart.
    { name: '60 lines/s for 30 s', count: 1800, delay: (i) => (i % 3 === 2 ? 16 : 17) },
  ];
  for (const s of scenarios) {
    await session.exec(() => (window.__bench = []));
    const pieces = [];
    for (let i = 0; i < s.count; i++) {
      pieces.push({ hex: Buffer.from(line(i)).toString('hex'), delay_ms: s.delay(i) });
    }
    await callAgent(socket, 'POST', '/_test/events/raw', { pieces });
    const totalMs = pieces.reduce((sum, p) => sum + p.delay_ms, 0);
    await waitFor(async () => (await session.exec(() => window.__bench.length)) >= s.count, {
      timeout: totalMs + 30_000,
      interval: 200,
      what: s.name,
    }).catch(() => {});
    report(s.name, s.count, await session.exec(() => window.__bench));
  }

  // The first piece of a chat stream: one stamped piece 100 ms after the answer starts.
  const chat = [];
  for (let round = 0; round < 30; round++) {
    await callAgent(socket, 'POST', '/_test/chat/script', {
      pieces: [{ text: 'data: {"t":@STAMP@}\n\n', delay_ms: 100 }],
    });
    const ms = await session.exec(() => {
      const { invoke, Channel } = window.__DEVODIZ__;
      let first;
      const channel = new Channel((m) => {
        if (first === undefined) {
          const now = performance.timeOrigin + performance.now();
          first = now - JSON.parse(m.slice(m.indexOf('{'), m.lastIndexOf('}') + 1)).t / 1000;
        }
      });
      return invoke('proxy_http_stream', {
        method: 'POST',
        endpoint: '/chat/stream',
        body: '{"message":"bench"}',
        streamId: `bench-${Math.random()}`,
        onChunk: channel,
      }).then(() => first);
    });
    chat.push({ i: round, ms });
  }
  report('first chat piece (30 streams)', 30, chat);
} finally {
  await session?.delete().catch(() => {});
  await driver?.stop();
  await agent.stop();
  home.cleanup();
  await sleep(0);
}
