// The stand-in agent's route table, scripted answers (per tool too) and start-up answers, over
// TCP and over its socket.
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

describe(
  'stand-in agent: its route table, scripted and start-up answers',
  { timeout: 60_000 },
  () => {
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

    // Each row scripts the stand-in, then makes its calls in order; each call names the status
    // and the body (or the body's fields) it must get back.
    const tool = (name, args = {}) => ['POST', '/execute_tool', { tool_name: name, args }];
    const notAvailable = (name) => ({
      success: false,
      message: `Tool ${name} is not available in the stand-in agent`,
    });
    const table = [
      {
        name: 'a route scripted for one tool answers that tool only',
        script: [{ method: 'POST', path: '/execute_tool', tool: 'A', json: { from: 'script' } }],
        calls: [
          [...tool('B'), 200, notAvailable('B')],
          [...tool('A'), 200, { from: 'script' }],
          [...tool('A'), 200, notAvailable('A')],
        ],
      },
      {
        name: 'a tool route falls through to the next matching route, in order',
        script: [
          { method: 'POST', path: '/execute_tool', tool: 'A', json: { n: 1 } },
          { method: 'POST', path: '/execute_tool', json: { n: 'any tool' } },
        ],
        calls: [
          [...tool('B'), 200, { n: 'any tool' }],
          [...tool('A'), 200, { n: 1 }],
          [...tool('A'), 200, notAvailable('A')],
        ],
      },
      {
        name: 'the tool table answers its tools without a script',
        script: [],
        calls: [[...tool('LIST_FILES', { path: '/' }), 200, { success: true, path: '/' }]],
      },
      {
        name: 'an {id} segment is decoded as one segment; a broken escape is refused',
        script: [],
        seedChats: [{ session_id: 'a/b', title: 'Slash', messages: [] }],
        calls: [
          ['GET', '/api/chats/a%2Fb', undefined, 200, { session_id: 'a/b', title: 'Slash' }],
          ['GET', '/api/chats/a/b', undefined, 404, { success: false }],
          ['GET', '/api/chats/a%2', undefined, 400, { success: false }],
          ['PATCH', '/api/chats/a%2Fb', { title: 'Renamed' }, 200, { success: true }],
          ['GET', '/api/chats/a%2Fb', undefined, 200, { title: 'Renamed' }],
        ],
      },
      {
        name: 'an unknown route is 404, a known one under another method 405',
        script: [],
        calls: [
          ['GET', '/api/nothing', undefined, 404, { message: 'Not found: GET /api/nothing' }],
          ['PUT', '/api/chats', {}, 405, { success: false }],
          ['GET', '/execute_tool', undefined, 405, { success: false }],
        ],
      },
    ];

    for (const row of table) {
      it(row.name, async () => {
        await agent.clearRoutes();
        if (row.seedChats) await agent.control('chats', { chats: row.seedChats });
        for (const answer of row.script) await agent.route(answer);
        for (const [method, path, body, status, expected] of row.calls) {
          const got = await overTcp(method, path, body);
          const what = `${method} ${path} ${JSON.stringify(body ?? '')}`;
          assert.equal(got.status, status, `${what}: ${got.body}`);
          const reply = JSON.parse(got.body);
          for (const [key, value] of Object.entries(expected)) {
            assert.deepEqual(reply[key], value, `${what}: "${key}" of ${got.body}`);
          }
        }
      });
    }

    it('shows the tool of each call in the request log', async () => {
      await agent.control('requests/clear');
      await overTcp(...tool('A'));
      await overTcp('POST', '/execute_tool', { args: {} });
      await overTcp('GET', '/api/onboarding');
      const log = (await agent.requests()).map((r) => [r.target, r.tool]);
      assert.deepEqual(log, [
        ['/execute_tool', 'A'],
        ['/execute_tool', undefined],
        ['/api/onboarding', undefined],
      ]);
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
      for (const answer of [
        { method: 'GET', path: '/execute_tool', tool: 'A' },
        { method: 'POST', path: '/chat', tool: 'A' },
      ]) {
        assert.deepEqual(await refused(answer), [400, '"tool" goes only with POST /execute_tool']);
      }
      assert.deepEqual(await refused({ method: 'POST', path: '/execute_tool', tool: '' }), [
        400,
        '"tool" must be a non-empty text',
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
    it('keeps the last reminders list posted and refuses a body without one', async () => {
      const send = (method, path, body) => overSocket(agent.socketPath, method, path, body);
      const kept = async () => JSON.parse((await send('GET', '/api/store/todos')).body);
      assert.deepEqual(await kept(), {});
      const first = [{ id: 1, text: 'Milk', done: false }];
      const second = [...first, { id: 2, text: 'Bread', done: true }];
      for (const tasks of [first, second]) {
        assert.equal((await send('POST', '/api/store/todos', { tasks })).status, 200);
      }
      assert.deepEqual(await kept(), { tasks: second });
      for (const body of [{}, { tasks: 'Milk' }, [second], { tasks: Array(1001).fill({}) }]) {
        const status = (await send('POST', '/api/store/todos', body)).status;
        assert.ok(
          status === 400 || status === 413,
          `${JSON.stringify(body).slice(0, 40)}: ${status}`,
        );
      }
      assert.deepEqual(await kept(), { tasks: second }, 'a refused list changes nothing');
    });
  },
);
