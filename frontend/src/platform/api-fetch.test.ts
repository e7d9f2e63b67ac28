import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { apiFetch, responseFromProxyResult } from './api-fetch';
import { executeTool } from './execute-tool';

const answer = (status: number, body: string) => JSON.stringify({ __status: status, __body: body });

afterEach(() => {
  removeFakeBridge();
  vi.useRealTimers();
});

describe('inside the application, agent requests are forwarded through the shell', () => {
  it.each([
    [
      'a GET with a query',
      'http://127.0.0.1:8000/api/notifications?limit=15',
      undefined,
      { method: 'GET', endpoint: '/api/notifications?limit=15', body: null },
    ],
    [
      'localhost on the agent port, fragment dropped',
      'http://localhost:8000/health#top',
      undefined,
      { method: 'GET', endpoint: '/health', body: null },
    ],
    [
      'an object body sent as its JSON text',
      new URL('http://127.0.0.1:8000/api/settings'),
      { method: 'POST', body: { a: 1 } as unknown as BodyInit },
      { method: 'POST', endpoint: '/api/settings', body: '{"a":1}' },
    ],
    [
      'an empty text body sent as no body, an empty method as GET',
      'http://127.0.0.1:8000/x',
      { method: '', body: '' },
      { method: 'GET', endpoint: '/x', body: null },
    ],
    [
      'a request object: its url is used',
      new Request('http://127.0.0.1:8000/chat/stop'),
      { method: 'POST', body: '{"session_id":"s"}' },
      { method: 'POST', endpoint: '/chat/stop', body: '{"session_id":"s"}' },
    ],
  ])('%s', async (_name, input, init, expected) => {
    const bridge = installFakeBridge({ proxy_http_request: () => answer(200, '{"ok":true}') });

    const response = await apiFetch(input, init);

    expect(bridge.callsOf('proxy_http_request')).toEqual([expected]);
    expect(response.status).toBe(200);
    await expect(response.json()).resolves.toEqual({ ok: true });
  });

  it('sends other ports and hosts to their own address through the HTTP plugin', async () => {
    const bridge = installFakeBridge({
      'plugin:http|fetch': () => 7,
      'plugin:http|fetch_send': () => ({ status: 200, headers: [['x-a', 'b']], rid: 8 }),
      'plugin:http|fetch_read_body': (() => {
        const pieces = [
          { data: btoa('h'), done: false },
          { data: btoa('i'), done: true },
        ];
        return () => pieces.shift();
      })(),
    });

    const response = await apiFetch('http://localhost:9999/v1/models', {
      method: 'POST',
      body: 'q=1',
    });

    expect(bridge.callsOf('proxy_http_request')).toEqual([]);
    expect(bridge.callsOf('plugin:http|fetch')).toEqual([
      {
        clientConfig: {
          method: 'POST',
          url: 'http://localhost:9999/v1/models',
          headers: [['content-type', 'text/plain;charset=UTF-8']],
          data: btoa('q=1'),
        },
      },
    ]);
    expect(response.headers.get('x-a')).toBe('b');
    await expect(response.text()).resolves.toBe('hi');
  });

  it('passes a failure of another server to the caller without retrying', async () => {
    const bridge = installFakeBridge({
      'plugin:http|fetch': () => {
        throw new Error('url not allowed on the configured scope: https://example.invalid/');
      },
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);

    await expect(apiFetch('https://example.invalid/')).rejects.toThrow('url not allowed');
    expect(bridge.callsOf('plugin:http|fetch')).toHaveLength(1);
    expect(warn).not.toHaveBeenCalled();
  });

  it('returns an error status of the agent as it is, without retrying', async () => {
    const bridge = installFakeBridge({ proxy_http_request: () => answer(404, 'no such thing') });

    const response = await apiFetch('http://127.0.0.1:8000/api/missing');

    expect(response.status).toBe(404);
    await expect(response.text()).resolves.toBe('no such thing');
    expect(bridge.callsOf('proxy_http_request')).toHaveLength(1);
  });

  it('tries 11 times, 500 ms apart, with 10 warnings, then logs and throws the error', async () => {
    vi.useFakeTimers();
    const bridge = installFakeBridge({
      proxy_http_request: () => {
        throw new Error('agent socket missing');
      },
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    const outcome = apiFetch('http://127.0.0.1:8000/health').catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(4_999);
    expect(bridge.callsOf('proxy_http_request')).toHaveLength(10);
    await vi.advanceTimersByTimeAsync(1);

    await expect(outcome).resolves.toHaveProperty('message', 'agent socket missing');
    expect(bridge.callsOf('proxy_http_request')).toHaveLength(11);
    expect(warn.mock.calls.map(([text]: unknown[]) => text)).toEqual(
      Array.from(
        { length: 10 },
        (_, i) => `[apiFetch] UDS proxy error, retrying in 500ms... (${10 - i} left)`,
      ),
    );
    expect(error).toHaveBeenCalledWith('[apiFetch] UDS proxy error:', expect.any(Error));
  });

  it('an abort cancels the forward in the shell and ends the retries at once', async () => {
    vi.useFakeTimers();
    let attempts = 0;
    const bridge = installFakeBridge({
      proxy_http_request: () => {
        attempts += 1;
        if (attempts === 1) {
          throw new Error('agent socket missing');
        }
        return new Promise(() => undefined);
      },
      cancel_http_stream: () => null,
    });
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const controller = new AbortController();

    const outcome = apiFetch('http://127.0.0.1:8000/health', { signal: controller.signal }).catch(
      (e: unknown) => e,
    );
    await vi.advanceTimersByTimeAsync(600);
    expect(attempts).toBe(2);
    controller.abort(new Error('too late'));

    await expect(outcome).resolves.toHaveProperty('message', 'too late');
    const calls = bridge.callsOf('proxy_http_request');
    expect(calls[0]?.requestId).not.toEqual(calls[1]?.requestId);
    expect(bridge.callsOf('cancel_http_stream')).toEqual([{ streamId: calls[1]?.requestId }]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(attempts).toBe(2);
  });

  it('recovers when the agent answers on a later attempt', async () => {
    vi.useFakeTimers();
    let attempts = 0;
    installFakeBridge({
      proxy_http_request: () => {
        attempts += 1;
        if (attempts < 3) {
          throw new Error('connection refused');
        }
        return answer(200, '{"status":"ok"}');
      },
    });
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);

    const response = apiFetch('http://127.0.0.1:8000/health');
    await vi.advanceTimersByTimeAsync(1_000);

    expect((await response).status).toBe(200);
    expect(attempts).toBe(3);
  });
});

describe('the shell answer becomes a response', () => {
  it.each([
    ['a 204 has that status and no body', answer(204, ''), 204, ''],
    ['a 205 has that status and no body', answer(205, ''), 205, ''],
    ['a 304 has that status and no body', answer(304, 'stale'), 304, ''],
    ['a 500 keeps its body', answer(500, 'boom'), 500, 'boom'],
    ['a text that is not JSON is a 200 with that text', 'plain words', 200, 'plain words'],
    ['JSON of another shape is a 200 with that text', '{"a":1}', 200, '{"a":1}'],
    ['a status the response refuses keeps the raw text', answer(99, 'x'), 200, answer(99, 'x')],
  ])('%s', async (_name, result, status, body) => {
    const response = responseFromProxyResult(result);

    expect(response.status).toBe(status);
    await expect(response.text()).resolves.toBe(body);
  });
});

describe('outside the application', () => {
  beforeEach(() => {
    removeFakeBridge();
  });

  it('is the browser fetch with the same arguments, and no retries', async () => {
    const fetchSpy = vi
      .spyOn(globalThis, 'fetch')
      .mockRejectedValue(new TypeError('Failed to fetch'));
    const init = { method: 'POST', body: 'x' };

    await expect(apiFetch('http://127.0.0.1:8000/health', init)).rejects.toThrow('Failed to fetch');
    expect(fetchSpy).toHaveBeenCalledOnce();
    expect(fetchSpy).toHaveBeenCalledWith('http://127.0.0.1:8000/health', init);
  });
});

describe('executeTool', () => {
  it.each([
    ['a 2xx JSON reply', answer(200, '{"success":true,"files":[]}'), { success: true, files: [] }],
    ['an error status', answer(500, '{"success":false}'), null],
    ['a reply that is not JSON', answer(200, 'nope'), null],
  ])('resolves %s to the reply or null', async (_name, result, expected) => {
    const bridge = installFakeBridge({ proxy_http_request: () => result });

    await expect(executeTool('LIST_FILES', { path: '/tmp' })).resolves.toEqual(expected);
    expect(bridge.callsOf('proxy_http_request')).toEqual([
      {
        method: 'POST',
        endpoint: '/execute_tool',
        body: '{"tool_name":"LIST_FILES","args":{"path":"/tmp"}}',
      },
    ]);
  });

  it('resolves to null when the agent cannot be reached, with an empty args object by default', async () => {
    vi.spyOn(globalThis, 'fetch').mockRejectedValue(new TypeError('Failed to fetch'));

    await expect(executeTool('SYSTEM_LOCK')).resolves.toBeNull();
    expect(vi.mocked(fetch).mock.calls[0]?.[1]?.body).toBe('{"tool_name":"SYSTEM_LOCK","args":{}}');
  });
});
