import type {
  BridgeChannel,
  BridgeChannelConstructor,
  BridgeEvent,
  DevodizBridge,
  UnlistenFn,
} from '../types/bridge-global';

export type { BridgeChannel, BridgeEvent, UnlistenFn };

const NO_BRIDGE = 'no native bridge';

// Read on every call rather than cached at import: the global is installed by
// the native side before page scripts run, but tests and a plain browser may
// differ, and a stale reference would hide that.
function currentBridge(): DevodizBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__DEVODIZ__;
}

function requireBridge(): DevodizBridge {
  const bridge = currentBridge();
  if (!bridge) {
    throw new Error(NO_BRIDGE);
  }
  return bridge;
}

// The native side rejects with an Error carrying its text; anything else
// (a bare string, an object) is turned into one so callers can rely on
// `error.message` without losing the text.
function toError(reason: unknown): Error {
  if (reason instanceof Error) {
    return reason;
  }
  if (typeof reason === 'string') {
    return new Error(reason);
  }
  try {
    return new Error(JSON.stringify(reason));
  } catch {
    return new Error(String(reason));
  }
}

/** True when the page runs inside the application, i.e. the native bridge exists. */
export function isInApp(): boolean {
  return currentBridge() !== undefined;
}

/**
 * Calls a native command by name. Resolves with its JSON result; rejects with
 * the native error text, or with "no native bridge" outside the application.
 */
export async function invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T> {
  const bridge = requireBridge();
  try {
    // The native side answers with JSON whose shape each command defines;
    // callers state it through T.
    return (await bridge.invoke(cmd, args)) as T;
  } catch (reason) {
    throw toError(reason);
  }
}

/**
 * Subscribes to a native event. Resolves with the function that unsubscribes;
 * rejects with "no native bridge" outside the application.
 */
export async function listen<T = unknown>(
  name: string,
  handler: (ev: BridgeEvent<T>) => void,
): Promise<UnlistenFn> {
  const bridge = requireBridge();
  try {
    return await bridge.event.listen<T>(name, handler);
  } catch (reason) {
    throw toError(reason);
  }
}

/** Emits an event to the native side; rejects with "no native bridge" outside the application. */
export async function emit(name: string, payload?: unknown): Promise<void> {
  const bridge = requireBridge();
  try {
    await bridge.event.emit(name, payload);
  } catch (reason) {
    throw toError(reason);
  }
}

/** The label of the window this page runs in ("main", "second"), or undefined outside the application. */
export function currentLabel(): string | undefined {
  return currentBridge()?.metadata.label;
}

/** A native channel, as created by `new Channel<T>(onmessage)`. */
export type Channel<T = unknown> = BridgeChannel<T>;

/**
 * Creates a native channel for streamed command results: `new Channel<T>(onmessage)`.
 * The native class is looked up at construction and its own instance is
 * returned, so the native side recognises it when it is passed in arguments.
 * Throws "no native bridge" outside the application.
 */
export const Channel = function Channel<T = unknown>(
  onmessage?: (msg: T) => void,
): BridgeChannel<T> {
  const NativeChannel = requireBridge().Channel;
  return new NativeChannel<T>(onmessage);
} as unknown as BridgeChannelConstructor;
