// For the browser app's sway scenarios: the fixture pages on a loopback port that also stands
// in for the search service (its root "/search/" is the home page), and the stand-in agent's
// test controls over its socket.
import { readFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { basename } from 'node:path';

/**
 * Serves `files` under "/browser/<name>" and home.html at "/search/"; resolves with
 * {origin, port, requests (the paths asked), close()}.
 */
export async function serveBrowserFixtures(files) {
  const pages = new Map(files.map((f) => [basename(f), readFileSync(f)]));
  const requests = [];
  const server = createServer((req, res) => {
    requests.push(req.url);
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    const body = pages.get(path === '/search/' ? 'home.html' : path.replace(/^\/browser\//, ''));
    if (!body) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(body);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    port,
    requests,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

/** One request to the stand-in agent's socket; resolves with {status, body}. */
export function agentRequest(socketPath, method, path, body) {
  return new Promise((resolve, reject) => {
    const req = request({ socketPath, method, path, headers: { Host: 'localhost' } }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (piece) => (text += piece));
      res.on('end', () => resolve({ status: res.statusCode, body: text }));
    });
    req.on('error', reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}
