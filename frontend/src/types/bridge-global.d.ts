/** An event delivered by the native side, or emitted by a page. */
export interface BridgeEvent<T = unknown> {
  event: string;
  payload: T;
}

/** Removes an event listener; the native side stops delivering to it. */
export type UnlistenFn = () => void;

/**
 * An ordered stream of messages from native code to the page. Passed inside
 * command arguments, it serialises (toJSON) to a reference the native side
 * resolves to this channel.
 */
export interface BridgeChannel<T = unknown> {
  readonly id: number;
  onmessage: (msg: T) => void;
  toJSON(): string;
}

export type BridgeChannelConstructor = new <T = unknown>(
  onmessage?: (msg: T) => void,
) => BridgeChannel<T>;

/**
 * The frozen object the native side injects into the top frame of the
 * application's own pages. Absent in a plain browser and in browser web views.
 */
export interface DevodizBridge {
  /** Rejects with an Error whose message is the native error text. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  Channel: BridgeChannelConstructor;
  event: {
    listen<T = unknown>(name: string, handler: (ev: BridgeEvent<T>) => void): Promise<UnlistenFn>;
    emit(name: string, payload?: unknown): Promise<void>;
  };
  metadata: { readonly label: string };
}

declare global {
  interface Window {
    readonly __DEVODIZ__?: DevodizBridge;
  }
}
