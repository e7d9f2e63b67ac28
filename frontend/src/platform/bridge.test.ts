import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BridgeChannel, DevodizBridge } from '../types/bridge-global';
import { Channel, currentLabel, emit, invoke, isInApp, listen } from './bridge';

class FakeChannel<T> implements BridgeChannel<T> {
  static nextId = 1;
  readonly id = FakeChannel.nextId++;
  onmessage: (msg: T) => void;
  constructor(onmessage: (msg: T) => void = () => undefined) {
    this.onmessage = onmessage;
  }
  toJSON(): string {
    return `__CHANNEL__:${this.id}`;
  }
}

function installFakeBridge() {
  const bridge = {
    invoke: vi.fn<DevodizBridge['invoke']>(() => Promise.resolve(null)),
    Channel: FakeChannel,
    event: {
      listen: vi.fn(() => Promise.resolve(() => undefined)),
      emit: vi.fn(() => Promise.resolve()),
    },
    metadata: { label: 'second' },
  } satisfies DevodizBridge;
  Object.defineProperty(window, '__DEVODIZ__', {
    value: Object.freeze(bridge),
    configurable: true,
  });
  return bridge;
}

afterEach(() => {
  Reflect.deleteProperty(window, '__DEVODIZ__');
});

describe('inside the application', () => {
  it('passes commands and arguments through and resolves with the native result', async () => {
    const bridge = installFakeBridge();
    bridge.invoke.mockResolvedValueOnce({ success: true, message: 'WiFi: Connected to home' });

    const result = await invoke<{ success: boolean }>('wifi_status', { args: {} });

    expect(bridge.invoke).toHaveBeenCalledWith('wifi_status', { args: {} });
    expect(result).toEqual({ success: true, message: 'WiFi: Connected to home' });
    expect(isInApp()).toBe(true);
    expect(currentLabel()).toBe('second');
  });

  it.each([
    ['an Error', new Error('Unknown command: nope')],
    ['a bare string', 'Unknown command: nope'],
  ])('keeps the native error text when the native side rejects with %s', async (_kind, reason) => {
    installFakeBridge().invoke.mockRejectedValueOnce(reason);

    const failure = invoke('nope').catch((e: unknown) => e);

    await expect(failure).resolves.toBeInstanceOf(Error);
    await expect(failure).resolves.toHaveProperty('message', 'Unknown command: nope');
  });

  it('turns a synchronous throw of the native side into a rejection', async () => {
    installFakeBridge().invoke.mockImplementationOnce(() => {
      throw new Error('bridge torn down');
    });

    await expect(invoke('wifi_status')).rejects.toThrow('bridge torn down');
  });

  it('forwards listen and emit, and hands back the native unsubscribe', async () => {
    const unlisten = vi.fn();
    const bridge = installFakeBridge();
    bridge.event.listen.mockResolvedValueOnce(unlisten);
    const handler = vi.fn();

    const stop = await listen<string>('voice-final', handler);
    await emit('tarni://browser', { id: 7 });
    stop();

    expect(bridge.event.listen).toHaveBeenCalledWith('voice-final', handler);
    expect(bridge.event.emit).toHaveBeenCalledWith('tarni://browser', { id: 7 });
    expect(unlisten).toHaveBeenCalledOnce();
  });

  it('creates channels of the native class so they serialise as native references', () => {
    installFakeBridge();
    const onmessage = vi.fn();

    const channel = new Channel<string>(onmessage);
    channel.onmessage('chunk');

    expect(channel).toBeInstanceOf(FakeChannel);
    expect(JSON.stringify({ onEvent: channel })).toBe(`{"onEvent":"__CHANNEL__:${channel.id}"}`);
    expect(onmessage).toHaveBeenCalledWith('chunk');
  });
});

describe('outside the application', () => {
  it('reports no bridge and no window label', () => {
    expect(isInApp()).toBe(false);
    expect(currentLabel()).toBeUndefined();
  });

  it.each([
    ['invoke', () => invoke('wifi_status')],
    ['listen', () => listen('state_event', () => undefined)],
    ['emit', () => emit('state_event')],
  ])('%s rejects with "no native bridge"', async (_name, call) => {
    await expect(call()).rejects.toThrow(new Error('no native bridge'));
  });

  it('refuses to create a channel', () => {
    expect(() => new Channel()).toThrow('no native bridge');
  });
});
