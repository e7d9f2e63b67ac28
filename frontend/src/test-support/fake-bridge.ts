import { vi } from 'vitest';
import type { BridgeChannel, BridgeEvent, DevodizBridge } from '../types/bridge-global';

type Handler = (args: Record<string, unknown>) => unknown;

/** A stand-in for the native bridge: commands answered by handlers, events fired by hand. */
export interface FakeBridge {
  invoke: ReturnType<typeof vi.fn<DevodizBridge['invoke']>>;
  /** The page's calls of event.listen. */
  listen: ReturnType<typeof vi.fn<DevodizBridge['event']['listen']>>;
  /** Delivers a native event to the page's listeners. */
  fire(name: string, payload: unknown): void;
  /** The arguments of every call of `cmd`, in order. */
  callsOf(cmd: string): Record<string, unknown>[];
}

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

/**
 * Installs the fake as the page's bridge. A command without a handler rejects
 * with "Command {name} not found"; a handler's throw becomes the rejection
 * text, as the native side rejects with a string.
 */
export function installFakeBridge(handlers: Record<string, Handler> = {}): FakeBridge {
  const listeners = new Map<string, Set<(ev: BridgeEvent) => void>>();
  const invoke = vi.fn<DevodizBridge['invoke']>(async (cmd, args) => {
    await Promise.resolve();
    const handler = handlers[cmd];
    // The native side rejects with bare strings; the fake does the same.
    if (!handler) {
      // eslint-disable-next-line @typescript-eslint/only-throw-error
      throw `Command ${cmd} not found`;
    }
    try {
      return await handler(args ?? {});
    } catch (e) {
      // eslint-disable-next-line @typescript-eslint/only-throw-error
      throw e instanceof Error ? e.message : String(e);
    }
  });
  const listen = vi.fn(<T>(name: string, handler: (ev: BridgeEvent<T>) => void) => {
    let set = listeners.get(name);
    if (!set) {
      set = new Set();
      listeners.set(name, set);
    }
    const entry = handler as (ev: BridgeEvent) => void;
    set.add(entry);
    return Promise.resolve(() => {
      set.delete(entry);
    });
  });
  const bridge: DevodizBridge = {
    invoke,
    Channel: FakeChannel,
    event: {
      listen,
      emit: () => Promise.resolve(),
    },
    metadata: { label: 'main' },
  };
  Object.defineProperty(window, '__DEVODIZ__', {
    value: Object.freeze(bridge),
    configurable: true,
  });
  return {
    invoke,
    listen,
    fire(name, payload) {
      for (const handler of listeners.get(name) ?? []) {
        handler({ event: name, payload });
      }
    },
    callsOf(cmd) {
      return invoke.mock.calls.filter(([c]) => c === cmd).map(([, args]) => args ?? {});
    },
  };
}

/** Removes the fake bridge: the page is a plain browser page again. */
export function removeFakeBridge(): void {
  Reflect.deleteProperty(window, '__DEVODIZ__');
}
