import { afterEach, describe, expect, it, vi } from 'vitest';
import { StateClient, type AgentEvent } from './state-client';

/** A response body the test writes into, read by read as the page would. */
function scriptedBody() {
  let push!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      push = controller;
    },
  });
  return {
    response: new Response(body),
    write(bytes: Uint8Array | string) {
      push.enqueue(typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes);
    },
    end() {
      push.close();
    },
  };
}

const flush = async () => {
  for (let i = 0; i < 10; i += 1) {
    await Promise.resolve();
  }
  await vi.advanceTimersByTimeAsync(0);
};

afterEach(() => {
  vi.useRealTimers();
});

async function clientOverHttp() {
  vi.useFakeTimers();
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  const bodies: ReturnType<typeof scriptedBody>[] = [];
  const fetchMock = vi.fn((url: string) => {
    expect(url).toBe('http://127.0.0.1:8000/api/events');
    const body = scriptedBody();
    bodies.push(body);
    return Promise.resolve(body.response);
  });
  vi.stubGlobal('fetch', fetchMock);
  const client = new StateClient({ eventsOverHttp: true });
  const seen: AgentEvent[] = [];
  client.onEvent((event) => seen.push(event));
  await client.connect();
  await flush();
  return { client, seen, bodies, fetchMock };
}

describe('StateClient over HTTP (test build)', () => {
  it('joins a line and an "é" split across reads, each delivered once, intact', async () => {
    const { client, seen, bodies } = await clientOverHttp();
    const line = new TextEncoder().encode('{"type":"SPAWN_UI","payload":{"t":"é"}}\n');
    const cut = line.indexOf(0xa9); // the second byte of "é"
    bodies[0]?.write(line.slice(0, 10));
    await flush();
    bodies[0]?.write(line.slice(10, cut));
    await flush();
    expect(seen).toEqual([]);
    bodies[0]?.write(line.slice(cut));
    await flush();

    expect(seen).toEqual([{ type: 'SPAWN_UI', payload: { t: 'é' } }]);
    client.dispose();
  });

  it('lets no blank line, keep-alive or type-less object reach a subscriber', async () => {
    const { client, seen, bodies } = await clientOverHttp();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    bodies[0]?.write(
      [
        '',
        '   ',
        '{"type": "heartbeat"}',
        '{"type":"heartbeat","payload":{}}',
        '{"payload":{"no":"type"}}',
        '{"type" : "heartbeat"}\r',
        '',
      ].join('\n'),
    );
    await flush();

    // Only the keep-alive spelt with a space before the colon is an event.
    expect(seen).toEqual([{ type: 'heartbeat' }]);
    client.dispose();
  });

  it('opens the stream again 2 s after it ends, and drops an unterminated last line', async () => {
    const { client, seen, bodies, fetchMock } = await clientOverHttp();
    bodies[0]?.write('{"type":"A"}\n{"type":"lost"');
    bodies[0]?.end();
    await flush();
    expect(fetchMock).toHaveBeenCalledTimes(1);

    await vi.advanceTimersByTimeAsync(1_999);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    await flush();
    expect(fetchMock).toHaveBeenCalledTimes(2);

    bodies[1]?.write('{"type":"B"}\n');
    await flush();
    expect(seen.map((e) => e.type)).toEqual(['A', 'B']);
    client.dispose();
  });

  it('retries a refused connection every 2 s and stops once disposed', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const fetchMock = vi.fn(() => Promise.reject(new TypeError('Failed to fetch')));
    vi.stubGlobal('fetch', fetchMock);
    const client = new StateClient({ eventsOverHttp: true });
    await client.connect();
    await flush();
    await vi.advanceTimersByTimeAsync(4_000);
    await flush();
    expect(fetchMock).toHaveBeenCalledTimes(3);

    client.dispose();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(fetchMock).toHaveBeenCalledTimes(3);
  });
});
