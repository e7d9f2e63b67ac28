import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { StateClient } from './state-client';

const answer = (status: number, body: string) => JSON.stringify({ __status: status, __body: body });

afterEach(() => {
  removeFakeBridge();
});

async function connectedClient() {
  const bridge = installFakeBridge();
  const client = new StateClient();
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  await client.connect();
  return { bridge, client };
}

describe('StateClient events', () => {
  it('hands every event with a type to every subscriber in order, and skips the rest', async () => {
    const { bridge, client } = await connectedClient();
    const seen: string[] = [];
    client.onEvent((e) => seen.push(`a:${JSON.stringify(e.type)}`));
    client.onEvent((e) => seen.push(`b:${JSON.stringify(e.type)}`));

    bridge.fire('state_event', '{"type":"SPAWN_UI","payload":{}}');
    bridge.fire('state_event', '{"payload":{"no":"type"}}');
    bridge.fire('state_event', '{"type":null}');
    bridge.fire('state_event', '42');

    expect(seen).toEqual(['a:"SPAWN_UI"', 'b:"SPAWN_UI"', 'a:null', 'b:null']);
  });

  it('logs a throwing subscriber and still calls the others', async () => {
    const { bridge, client } = await connectedClient();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const second = vi.fn();
    client.onEvent(() => {
      throw new Error('widget broke');
    });
    client.onEvent(second);

    bridge.fire('state_event', '{"type":"CHAT_RESPONSE"}');

    expect(second).toHaveBeenCalledWith({ type: 'CHAT_RESPONSE' });
    expect(error).toHaveBeenCalledWith('[StateClient] listener error:', expect.any(Error));
  });

  it('logs a line that is not JSON and drops it', async () => {
    const { bridge, client } = await connectedClient();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const listener = vi.fn();
    client.onEvent(listener);

    bridge.fire('state_event', '{"type":');

    expect(listener).not.toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith('[StateClient] UDS Parse error:', expect.any(SyntaxError));
  });

  it('delivers local events like agent events, and stops delivering to a removed subscriber', async () => {
    const { client } = await connectedClient();
    const listener = vi.fn();
    const stop = client.onEvent(listener);

    client.dispatchLocalEvent({ type: 'UI_COMMAND', payload: { command: 'open' } });
    stop();
    client.dispatchLocalEvent({ type: 'UI_COMMAND' });

    expect(listener).toHaveBeenCalledTimes(1);
  });

  it('listens once for concurrent and repeated connects, and again after dispose', async () => {
    const { listen } = installFakeBridge();
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const client = new StateClient();

    await Promise.all([client.connect(), client.connect()]);
    await client.connect();
    expect(listen).toHaveBeenCalledTimes(1);
    expect(client.isConnected).toBe(true);

    client.dispose();
    expect(client.isConnected).toBe(false);
    await client.connect();
    expect(listen).toHaveBeenCalledTimes(2);
  });

  it('outside the application logs that only local events work, and stays unconnected', async () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const client = new StateClient();
    const listener = vi.fn();
    client.onEvent(listener);

    await client.connect();
    client.dispatchLocalEvent({ type: 'UI_ACTION' });

    expect(client.isConnected).toBe(false);
    expect(info.mock.calls[0]?.[0]).toMatch(/^\[StateClient\]/);
    expect(listener).toHaveBeenCalledOnce();
  });
});

describe('StateClient.sendRpc', () => {
  it.each([
    [
      'ui_action puts the action first as command',
      'ui_action',
      { widget_id: 'w1', action: 'refresh' },
      '/api/action',
      '{"command":"refresh","widget_id":"w1","action":"refresh"}',
    ],
    [
      'ui_action keeps a command of its own',
      'ui_action',
      { action: 'a', command: 'c' },
      '/api/action',
      '{"action":"a","command":"c"}',
    ],
    ['a bare name gets a slash', 'summarize', {}, '/summarize', '{}'],
    ['a path stays as it is', '/api/reply', { text: 'hi' }, '/api/reply', '{"text":"hi"}'],
  ])('%s', async (_name, name, payload, endpoint, body) => {
    const bridge = installFakeBridge({ proxy_http_request: () => answer(200, '{"ok":true}') });

    await expect(new StateClient().sendRpc(name, payload)).resolves.toEqual({ ok: true });
    expect(bridge.callsOf('proxy_http_request')).toEqual([{ method: 'POST', endpoint, body }]);
  });

  it.each([
    ['an error status', () => answer(503, 'busy'), { status: 'error', message: 'HTTP 503' }],
    [
      'a body that is not JSON',
      () => answer(200, 'nope'),
      { status: 'error', message: expect.stringContaining('JSON') as string },
    ],
  ])('resolves %s to an error object', async (_name, reply, expected) => {
    installFakeBridge({ proxy_http_request: reply });

    await expect(new StateClient().sendRpc('summarize', {})).resolves.toEqual(expected);
  });

  it('resolves an unreachable agent to an error object with the failure text', async () => {
    vi.spyOn(globalThis, 'fetch').mockRejectedValue(new TypeError('Failed to fetch'));

    await expect(new StateClient().sendRpc('summarize', {})).resolves.toEqual({
      status: 'error',
      message: 'Failed to fetch',
    });
  });
});
