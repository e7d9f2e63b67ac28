// A loopback language-model server for the Settings tests: it answers its model list with what
// the test set (late when asked), keeps every request it receives, and sends CORS headers so
// that the test page, on another port, may read it.
import { createServer } from 'node:http';
import { sleep } from './harness.mjs';

/**
 * Starts on a free port. `requests` holds {method, path, headers} in arrival order and
 * `answered` counts the replies sent; `reply(path, json, {delayMs})` sets what a path answers.
 */
export async function startModelServer() {
  const requests = [];
  const answers = new Map();
  const cors = {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Headers': '*',
    'Access-Control-Allow-Methods': 'GET, OPTIONS',
  };
  const server = {
    requests,
    answered: 0,
    url: '',
    reply: (path, json, { delayMs = 0 } = {}) => answers.set(path, { json, delayMs }),
    close: () =>
      new Promise((ok) => {
        http.closeAllConnections();
        http.close(ok);
      }),
  };
  const http = createServer(async (req, res) => {
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors).end();
      return;
    }
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    requests.push({ method: req.method, path, headers: req.headers });
    const answer = answers.get(path) ?? { json: {}, delayMs: 0 };
    if (answer.delayMs) await sleep(answer.delayMs);
    res.writeHead(200, { ...cors, 'Content-Type': 'application/json' });
    res.end(JSON.stringify(answer.json));
    server.answered += 1;
  });
  await new Promise((ok, fail) => {
    http.once('error', fail);
    http.listen(0, '127.0.0.1', ok);
  });
  server.url = `http://127.0.0.1:${http.address().port}`;
  return server;
}
