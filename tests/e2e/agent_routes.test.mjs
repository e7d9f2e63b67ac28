// The stand-in agent's scripted answers and start-up answers, over TCP and over its socket.
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { after, before, describe, it } from 'node:test';
import { StandInAgent, agentUrl } from './lib/frontend-page.mjs';

/** One request over the agent's Unix socket; resolves with {status, body} or {dropped}. */
function overSocket(socketPath, method, path, body) {
  return new Promise((resolve, reject) => {
    const req = request({ socketPath, method, path, headers: { Host: 'localhost' } }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (piece) => (text += piece));
      res.on('end', () => resolve({ status: res.statusCode, body: text }));
    });
    req.on('error', (error) =>
      error.code === 'ECONNRESET' ? resolve({ dropped: true }) : reject(error),
    );
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}

async function overTcp(method, path, body) {
  try {
    const res = await fetch(`${agentUrl}${path}`, {
      method,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return { status: res.status, body: await res.text() };
  } catch {
    return { dropped: true };
  }
}

describe('stand-in agent: scripted and start-up answers', { timeout: 60_000 }, () => {
  let agent;
  before(async () => {
    agent = new StandInAgent('agent-routes');
    await agent.start();
  });
  after(() => agent?.cleanup());

  const transports = {
    tcp: overTcp,
    socket: (method, path, body) => overSocket(agent.socketPath, method, path, body),
  };

  for (const [name, send] of Object.entries(transports)) {
    it(`over ${name}: answers in order, each its times, then the built-in one`, async () => {
      await agent.route({
        method: 'GET',
        path: '/api/onboarding',
        status: 503,
        text: 'first',
        times: 2,
      });
      await agent.route({ method: 'GET', path: '/api/onboarding', json: { dev: true } });

      const answers = [];
      for (let i = 0; i < 4; i += 1) answers.push(await send('GET', '/api/onboarding'));

      assert.deepEqual(answers, [
        { status: 503, body: 'first' },
        { status: 503, body: 'first' },
        { status: 200, body: '{"dev":true}' },
        { status: 200, body: '{"complete":true,"dev":false}' },
      ]);
    });

    it(`over ${name}: a query narrows the match; delay_ms waits; drop hangs up`, async () => {
      await agent.route({
        method: 'GET',
        path: '/api/notifications?limit=1',
        json: { only: 'one' },
      });
      await agent.route({ method: 'POST', path: '/chat', json: { late: true }, delay_ms: 600 });
      await agent.route({ method: 'POST', path: '/api/action', drop: true });

      assert.equal(
        (await send('GET', '/api/notifications?limit=2')).body,
        '{"history":[],"status":"success"}',
      );
      assert.equal((await send('GET', '/api/notifications?limit=1')).body, '{"only":"one"}');
      const start = Date.now();
      assert.equal((await send('POST', '/chat', { message: 'hi' })).body, '{"late":true}');
      assert.ok(Date.now() - start >= 550, 'the delayed answer waited');
      assert.deepEqual(await send('POST', '/api/action', { action: 'x' }), { dropped: true });
      assert.equal((await send('POST', '/api/action', { action: 'x' })).body, '{"success":true}');
    });
  }

  it('answers the start-up paths, 404s an unknown one and records everything', async () => {
    await fetch(`${agentUrl}/_test/requests/clear`, { method: 'POST', body: '{}' });
    const expected = [
      ['GET', '/api/notifications', '{"history":[],"status":"success"}'],
      ['GET', '/api/onboarding', '{"complete":true,"dev":false}'],
      ['POST', '/chat', '{"components":[]}'],
      ['POST', '/api/action', '{"success":true}'],
      ['POST', '/api/ui_telemetry', '{"success":true}'],
    ];
    for (const [method, path, body] of expected) {
      assert.deepEqual(await overTcp(method, path, method === 'POST' ? {} : undefined), {
        status: 200,
        body,
      });
    }
    const unknown = await overSocket(agent.socketPath, 'GET', '/api/nothing-here');
    assert.equal(unknown.status, 404);

    const log = (await agent.requests()).map((r) => `${r.method} ${r.target}`);
    assert.deepEqual(log, [...expected.map(([m, p]) => `${m} ${p}`), 'GET /api/nothing-here']);
  });

  it('refuses a malformed script with the field at fault', async () => {
    const refused = async (answer) => {
      const res = await fetch(`${agentUrl}/_test/route`, {
        method: 'POST',
        body: JSON.stringify(answer),
      });
      return [res.status, (await res.json()).message];
    };
    assert.deepEqual(await refused({ method: 'GET', path: 'nope' }), [
      400,
      '"path" must be a text that starts with "/"',
    ]);
    assert.deepEqual(await refused({ method: 'GET', path: '/x', times: 0 }), [
      400,
      '"times" must be 1 or more',
    ]);
    assert.deepEqual(await refused({ method: 'GET', path: '/_test/state' }), [
      400,
      'the test controls cannot be scripted',
    ]);
  });
  it('keeps the notifications the shell posts and refuses bad ids, limits and rules', async () => {
    const send = (method, path, body) => overSocket(agent.socketPath, method, path, body);
    const record = { title: 'Build done', body: 'All green', category: 'system' };
    const posted = JSON.parse((await send('POST', '/api/notifications/notify', record)).body);
    assert.equal(posted.notification.is_read, false);
    assert.ok(Math.abs(posted.notification.timestamp - Date.now() / 1000) < 5);
    await send('POST', '/api/notifications/notify', { id: 'a/b?c', title: 'Odd' });
    const history = async (query = '') =>
      JSON.parse((await send('GET', `/api/notifications${query}`)).body).history;
    assert.deepEqual(
      (await history('?limit=1')).map((r) => r.id),
      ['a/b?c'],
    );
    assert.equal((await history()).length, 2);

    const refusals = [
      ['GET', '/api/notifications?limit=x', undefined, 400],
      ['POST', '/api/notifications/a%2/read', {}, 400],
      ['POST', '/api/notifications/nobody/read', {}, 404],
      ['POST', '/api/notifications/summarize', { ids: [] }, 400],
      ['POST', '/api/notifications/rules', { level_1: { spam_keywords: [1] } }, 400],
    ];
    for (const [method, path, body, status] of refusals) {
      assert.equal((await send(method, path, body)).status, status, `${method} ${path}`);
    }
    assert.equal((await send('POST', '/api/notifications/a%2Fb%3Fc/read', {})).status, 200);
    assert.deepEqual(
      (await history()).map((r) => [r.id, r.is_read]),
      [
        ['a/b?c', true],
        [posted.notification.id, false],
      ],
    );
    await send('POST', '/api/notifications/clear_all', {});
    assert.deepEqual(await history(), []);
  });
});
