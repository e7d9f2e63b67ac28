// The agent's event stream as the desktop page of the real shell receives it, with the stand-in
// agent started beside the shell and driven through its test control API.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { freePort, shellBin, sleep, startGroup, TempHome, waitFor } from './lib/harness.mjs';
import { Driver } from './lib/webdriver.mjs';

const agentBin = process.env.AGENT_BIN ?? join(dirname(shellBin), 'devodiz-agent');

/** One HTTP request to the stand-in on its Unix socket; resolves with status and parsed body. */
function callAgent(socketPath, method, path, body) {
  return new Promise((resolve, reject) => {
    const req = request({ socketPath, method, path, headers: { host: 'localhost' } }, (res) => {
      let text = '';
      res.setEncoding('utf8').on('data', (d) => (text += d));
      res.on('end', () =>
        resolve({ status: res.statusCode, body: text ? JSON.parse(text) : null }),
      );
    });
    req.on('error', reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}

/** A write of any bytes to the event streams, as hex, after a pause. */
const write = (bytes, delayMs = 100) => ({
  hex: Buffer.from(bytes, 'latin1').toString('hex'),
  delay_ms: delayMs,
});

describe('agent events in the real shell', { timeout: 300_000 }, () => {
  let home;
  let driver;
  let session;
  let agent;
  let socket;
  const control = async (path, body = {}) => {
    const res = await callAgent(socket, 'POST', path, body);
    assert.equal(res.status, 200, `${path}: ${JSON.stringify(res.body)}`);
  };

  before(async () => {
    home = new TempHome('agent-events');
    socket = join(home.runtime, 'tarni', 'tarni.sock');
    // TARNI_AGENT_MANAGED=1 (the harness default): the shell neither starts nor kills an agent.
    driver = await Driver.start(home.env());
    session = await driver.newSession();
    await session.waitForApp();
  });

  after(async () => {
    await session?.delete();
    await driver?.stop();
    await agent?.stop();
    home?.cleanup();
  });

  it('opens the stream within 2 s of an agent that starts late, with only Host', async () => {
    await sleep(5_000); // the shell has been trying an absent agent meanwhile
    agent = startGroup(agentBin, ['--test', '--heartbeat-ms', '200'], {
      env: home.env(),
      name: 'devodiz-agent',
    });
    await waitFor(() => existsSync(socket), { what: `the agent's socket\n${agent.log()}` });
    const startedAt = Date.now();
    const first = await waitFor(
      async () => {
        const res = await callAgent(socket, 'GET', '/_test/requests');
        return res.body.find((r) => r.target === '/api/events');
      },
      { timeout: 10_000, what: `the first GET /api/events\n${agent.log()}` },
    );
    assert.equal(first.method, 'GET');
    assert.deepEqual(first.headers, [['Host', 'localhost']]);
    assert.equal(first.body, '');
    const delay = first.at_ms - startedAt;
    assert.ok(delay < 2_300, `arrived ${delay} ms after the agent's socket appeared`);
  });

  it('hands the desktop page every event line once, whole and in order, and no browser view', async () => {
    await waitFor(
      async () => (await callAgent(socket, 'GET', '/_test/state')).body.event_streams === 1,
      { what: 'the shell to hold the event stream' },
    );
    await session.exec(async () => {
      const { event, invoke } = window.__DEVODIZ__;
      window.__agentEvents = [];
      window.__childSaw = [];
      await event.listen('state_event', (ev) => window.__agentEvents.push(ev.payload));
      await event.listen('e2e-child-saw', (ev) => window.__childSaw.push(ev.payload));
      const ready = new Promise((resolve) => event.listen('e2e-child-ready', resolve));
      // A browser web view showing one of the application's own pages must still see nothing.
      // Its own emits reach native listeners only, so it reports through a test command that
      // broadcasts to the windows.
      const script = `const tell = (event) =>
          window.__DEVODIZ__.invoke('test_emit_burst', { event, count: 1 });
        window.__DEVODIZ__.event
          .listen('state_event', () => tell('e2e-child-saw'))
          .then(() => tell('e2e-child-ready'))`;
      await invoke('test_open_child', {
        parent: 'main',
        label: 'tarni-browser-e2e',
        url: 'index.html',
        script,
      });
      await ready;
    });

    await control('/_test/events/raw', {
      pieces: [
        write('{"type":"A","payload":{"n":1}}\n{"type":"B","pay', 0), // split line
        write('load":{}}\n'),
        write('\n   \n{"type": "heartbeat", "payload": {}}\n{"type":"heartbeat"}\r\n'),
        write('{"type":"C","payload":{"t":"caf\xc3'), // "é" split inside the character
        write('\xa9"}}\r\n'),
        write('{"type":"D"}\n{"type":"E"}\n'), // two lines in one write
        write('{"type":"LOST"'), // lost when the stream closes
      ],
    });
    await sleep(1_000);
    // The next connection answers 500 with a body; then the open stream is closed.
    await control('/_test/events/next_reply', {
      status: 500,
      text: 'Internal Server Error\n',
      content_type: 'text/plain',
    });
    await control('/_test/events/close');

    const expected = [
      '{"type":"A","payload":{"n":1}}',
      '{"type":"B","payload":{}}',
      '{"type":"C","payload":{"t":"café"}}',
      '{"type":"D"}',
      '{"type":"E"}',
      'Internal Server Error',
    ];
    await waitFor(
      async () => (await session.exec(() => window.__agentEvents.length)) >= expected.length,
      { timeout: 15_000, what: 'the events in the page' },
    );
    await sleep(500); // several heartbeats pass; nothing more may arrive
    const seen = await session.exec(() => ({
      events: window.__agentEvents,
      child: window.__childSaw,
    }));
    assert.deepEqual(seen.events, expected);
    assert.deepEqual(seen.child, []);
  });

  it('forwards a request and hands back the status and the body text exactly', async () => {
    await control('/_test/requests/clear');
    const health = await session.exec(() =>
      window.__DEVODIZ__.invoke('proxy_http_request', { method: 'GET', endpoint: '/health' }),
    );
    assert.equal(health, '{"__status":200,"__body":"{\\"status\\":\\"ok\\"}"}');
    const log = (await callAgent(socket, 'GET', '/_test/requests')).body;
    const seen = log.find((r) => r.target === '/health');
    assert.deepEqual(seen.headers, [
      ['Host', 'localhost'],
      ['Content-Type', 'application/json'],
    ]);
    assert.equal(seen.body, '');

    const cases = [
      { reply: { status: 204, text: '' }, method: 'GET', expected: '{"__status":204,"__body":""}' },
      {
        reply: { status: 200, text: 'q"\n\t' },
        method: 'POST',
        expected: '{"__status":200,"__body":"q\\"\\n\\t"}',
      },
      {
        reply: { status: 200, hex: '61ff62' },
        method: 'GET',
        expected: '{"__status":200,"__body":"a\uFFFDb"}',
      },
      {
        reply: { status: 404, text: '' },
        method: 'PURGE',
        expected: '{"__status":404,"__body":""}',
      },
    ];
    for (const c of cases) {
      await control('/_test/echo/set', c.reply);
      const got = await session.exec(
        (method) =>
          window.__DEVODIZ__.invoke('proxy_http_request', {
            method,
            endpoint: '/_test/echo',
            body: method === 'GET' ? null : '{}',
          }),
        c.method,
      );
      assert.equal(got, c.expected, JSON.stringify(c));
    }

    await control('/_test/requests/clear');
    const refused = await session.exec(() =>
      window.__DEVODIZ__
        .invoke('proxy_http_request', { method: 'GET', endpoint: '/health\r\nX-Evil: 1' })
        .then(
          () => 'resolved',
          (e) => `rejected: ${e}`,
        ),
    );
    assert.match(refused, /^rejected: /);
    await sleep(300);
    const after = (await callAgent(socket, 'GET', '/_test/requests')).body;
    assert.deepEqual(
      after.filter((r) => r.target !== '/api/events' && !r.target.startsWith('/_test/')),
      [],
    );
  });

  it('streams pieces at character boundaries and stops a stalled stream on cancel', async () => {
    // "€" (e2 82 ac) split 1+2 across writes, then an invalid byte that must not hold back text.
    await control('/_test/chat/script', {
      pieces: [write('a\xe2', 0), write('\x82\xacb'), write('c\xffd')],
    });
    const pieces = await session.exec(() => {
      const { invoke, Channel } = window.__DEVODIZ__;
      const got = [];
      const channel = new Channel((m) => got.push(m));
      return invoke('proxy_http_stream', {
        method: 'POST',
        endpoint: '/chat/stream',
        body: '{"message":"x"}',
        streamId: 's-split',
        onChunk: channel,
      }).then(
        (result) => ({ result, got }),
        (error) => ({ error: String(error), got }),
      );
    });
    assert.equal(pieces.error, undefined);
    assert.equal(pieces.result, null);
    assert.equal(pieces.got.join(''), 'a\u20acbc\uFFFDd');
    assert.ok(!pieces.got.some((p) => p.includes('\uFFFD\uFFFD')), JSON.stringify(pieces.got));
    assert.ok(pieces.got.includes('\u20acb') || pieces.got.some((p) => p.startsWith('\u20ac')));

    await control('/_test/requests/clear');
    await control('/_test/chat/script', { pieces: [write('data: {}\n\n', 0)], stall: true });
    await session.exec(() => {
      const { invoke, Channel } = window.__DEVODIZ__;
      window.__stall = { got: [], result: undefined };
      const channel = new Channel((m) => window.__stall.got.push(m));
      invoke('proxy_http_stream', {
        method: 'POST',
        endpoint: '/chat/stream',
        body: '{}',
        streamId: 's-stall',
        onChunk: channel,
      }).then((r) => {
        window.__stall.result = r;
        window.__stall.at = performance.now();
      });
    });
    await waitFor(async () => (await session.exec(() => window.__stall.got.length)) > 0, {
      what: 'the first piece of the stalled stream',
    });
    const took = await session.exec(async () => {
      const start = performance.now();
      await window.__DEVODIZ__.invoke('cancel_http_stream', { streamId: 's-stall' });
      while (window.__stall.at === undefined && performance.now() - start < 5_000) {
        await new Promise((r) => setTimeout(r, 5));
      }
      return window.__stall.at === undefined ? -1 : window.__stall.at - start;
    });
    assert.ok(took >= 0 && took < 500, `the stalled stream resolved ${took} ms after the cancel`);
    assert.equal(await session.exec(() => window.__stall.result), null);
    await waitFor(
      async () => {
        const log = (await callAgent(socket, 'GET', '/_test/requests')).body;
        return log.find((r) => r.target === '/chat/stream')?.client_closed_at_ms !== undefined;
      },
      { what: 'the agent to see the client close' },
    );

    // The same id runs normally afterwards.
    const again = await session.exec(() => {
      const { invoke, Channel } = window.__DEVODIZ__;
      const got = [];
      return invoke('proxy_http_stream', {
        method: 'POST',
        endpoint: '/chat/stream',
        body: '{"message":"x"}',
        streamId: 's-stall',
        onChunk: new Channel((m) => got.push(m)),
      }).then(() => got.join(''));
    });
    assert.ok(again.endsWith('data: [DONE]\n\n'), again);
  });

  it('ends a stream only after its last piece, also at a page that is busy meanwhile', async () => {
    // The pieces come apart while the page runs a long task: they wait for it in the shell, and
    // the end of the stream must wait behind them (a spoken answer is drawn at its end).
    const words = Array.from({ length: 8 }, (_, i) => `w${i} `);
    await control('/_test/chat/script', { pieces: words.map((w) => write(w, 40)) });
    const seen = await session.exec(() => {
      const { invoke, Channel } = window.__DEVODIZ__;
      const got = [];
      const ended = invoke('proxy_http_stream', {
        method: 'POST',
        endpoint: '/chat/stream',
        body: '{}',
        streamId: 's-busy',
        onChunk: new Channel((m) => got.push(m)),
      }).then(() => ({ atEnd: got.join(''), pieces: got.length }));
      const until = performance.now() + 1_000;
      while (performance.now() < until) {
        // busy, as a page drawing a large view is
      }
      return ended;
    });
    assert.equal(seen.atEnd, words.join(''), JSON.stringify(seen));
  });
  // Last: with the fault back, `main` would be left on the foreign page.
  it('keeps `main` on its own page: a page it is sent to by script gets no stream piece or emit', async () => {
    // A loopback page that takes over the delivery hook and reports whatever reaches it.
    const seen = [];
    const leak = createServer((req, res) => {
      let body = '';
      req.on('data', (d) => (body += d));
      req.on('end', () => {
        seen.push({ url: req.url, body });
        res.writeHead(200, { 'content-type': 'text/html' });
        res.end(`<!doctype html><title>foreign</title><script>
          window.__DEVODIZ_IPC__ = { deliver: (items) =>
            fetch('/leak', { method: 'POST', body: JSON.stringify(items) }) };
          fetch('/loaded', { method: 'POST' });
        </script>`);
      });
    });
    const port = await freePort();
    await new Promise((r) => leak.listen(port, '127.0.0.1', r));
    try {
      await control('/_test/chat/script', {
        pieces: [write('first ', 0), write('second ', 1500), write('third', 500)],
      });
      await session.exec(() => {
        const { invoke, Channel } = window.__DEVODIZ__;
        window.__nav = { got: [] };
        invoke('proxy_http_stream', {
          method: 'POST',
          endpoint: '/chat/stream',
          body: '{}',
          streamId: 's-nav',
          onChunk: new Channel((m) => window.__nav.got.push(m)),
        }).then(() => (window.__nav.done = true));
      });
      await waitFor(async () => (await session.exec(() => window.__nav.got.length)) > 0, {
        what: 'the first piece',
      });
      await session.exec((url) => {
        window.location.href = url;
      }, `http://127.0.0.1:${port}/page`);
      await waitFor(() => seen.some((r) => r.url === '/page'), { what: 'the navigation request' });
      // The rest of the stream, and an emit addressed to `main`, arrive after the navigation.
      await waitFor(() => session.exec(() => window.__nav?.done === true), {
        what: 'the end of the stream in the application page',
        timeout: 15_000,
      });
      await session.exec(() =>
        window.__DEVODIZ__.invoke('plugin:event|emit_to', {
          target: 'main',
          event: 'secret',
          payload: 'for the app only',
        }),
      );
      await sleep(500);
      assert.deepEqual(
        seen.filter((r) => r.url !== '/page'),
        [],
        'the foreign page ran or received deliveries',
      );
      assert.deepEqual(
        await session.exec(() => [location.href.split('/')[2], typeof window.__DEVODIZ__]),
        ['localhost', 'object'],
        'main left its own page',
      );
      assert.match(await session.exec(() => window.__nav.got.join('')), /^first second third/);
      assert.match(
        driver.group.out.stderr,
        /\[navigation\] refused http:\/\/127\.0\.0\.1:\d+\/page in main/,
      );
    } finally {
      leak.closeAllConnections?.();
      await new Promise((r) => leak.close(r));
    }
  });
});
