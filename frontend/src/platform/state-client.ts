import { baseUrl } from './api-base';
import { apiFetch } from './api-fetch';
import { isInApp, listen, type UnlistenFn } from './bridge';
import { followEventStream } from './http-event-stream';

/** An event of the agent, or one made inside the interface in the same shape. */
export interface AgentEvent {
  type: unknown;
  payload?: unknown;
}

export type AgentEventListener = (event: AgentEvent) => void;

/** What `sendRpc` resolves with when the call did not get a 2xx JSON reply. */
export interface RpcError {
  status: 'error';
  message: string;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function rpcPath(name: string): string {
  if (name === 'ui_action') {
    return '/api/action';
  }
  return name.startsWith('/') ? name : `/${name}`;
}

// A widget's action reaches the agent as a command: the action's name goes
// first as `command` unless the payload names one itself.
function rpcBody(name: string, payload: unknown): unknown {
  if (name !== 'ui_action' || typeof payload !== 'object' || payload === null) {
    return payload;
  }
  const fields = payload as Record<string, unknown>;
  if (fields.action === undefined || fields.action === null) {
    return payload;
  }
  if (fields.command !== undefined && fields.command !== null) {
    return payload;
  }
  return { command: fields.action, ...fields };
}

// The test build only: in a plain browser there is no shell to carry the
// events, so the page reads the agent's stream itself; in the shell the bridge
// carries them, as in the product.
const EVENTS_OVER_HTTP = import.meta.env.MODE === 'e2e';

export interface StateClientOptions {
  /** Read /api/events by fetch when outside the application. */
  eventsOverHttp?: boolean;
}

/**
 * The page's one client of the agent's events: it listens to `state_event`,
 * parses each line and hands every event that has a `type` to every
 * subscriber, which picks the types it handles. Reconnection is the native
 * event stream's business; the listener stays in place throughout.
 */
export class StateClient {
  isConnected = false;
  unlisten: UnlistenFn | null = null;
  connecting: Promise<void> | null = null;
  readonly listeners = new Set<AgentEventListener>();
  private readonly eventsOverHttp: boolean;
  private httpStream: AbortController | null = null;

  constructor(options: StateClientOptions = {}) {
    this.eventsOverHttp = options.eventsOverHttp ?? EVENTS_OVER_HTTP;
  }

  /** Starts listening; repeated and concurrent calls share one attempt. Never rejects. */
  connect(): Promise<void> {
    if (this.isConnected) {
      return Promise.resolve();
    }
    if (this.connecting) {
      return this.connecting;
    }
    const attempt = this.doConnect().finally(() => {
      this.connecting = null;
    });
    this.connecting = attempt;
    return attempt;
  }

  /** Adds a subscriber; returns the function that removes it. */
  onEvent(listener: AgentEventListener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Hands a locally made event to every subscriber, exactly as if the agent had sent it. */
  dispatchLocalEvent(event: AgentEvent): void {
    this.emit(event);
  }

  /**
   * Posts `payload` to the agent at the path `name` stands for. Resolves with
   * the reply object, or with an error object; never rejects.
   */
  async sendRpc(name: string, payload: unknown): Promise<unknown> {
    try {
      const response = await apiFetch(baseUrl + rpcPath(name), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(rpcBody(name, payload)),
      });
      if (!response.ok) {
        return { status: 'error', message: `HTTP ${response.status}` } satisfies RpcError;
      }
      return await response.json();
    } catch (error) {
      return { status: 'error', message: errorText(error) } satisfies RpcError;
    }
  }

  /** Removes the `state_event` listener and marks the client not connected. */
  dispose(): void {
    this.unlisten?.();
    this.unlisten = null;
    this.httpStream?.abort();
    this.httpStream = null;
    this.isConnected = false;
  }

  protected async doConnect(): Promise<void> {
    if (!isInApp() && this.eventsOverHttp) {
      this.followOverHttp();
      return;
    }
    if (!isInApp()) {
      console.info(
        '[StateClient] No agent event stream outside the application; local events still work.',
      );
      return;
    }
    try {
      this.unlisten ??= await listen<string>('state_event', (event) => {
        this.handleLine(event.payload);
      });
      this.isConnected = true;
      console.log('[StateClient] Connected to backend via UDS event stream');
    } catch (error) {
      console.error('[StateClient] Failed to setup UDS listener:', error);
    }
  }

  private followOverHttp(): void {
    const controller = new AbortController();
    this.httpStream = controller;
    this.isConnected = true;
    console.log('[StateClient] Reading the agent event stream over HTTP');
    void followEventStream(
      `${baseUrl}/api/events`,
      (line) => {
        this.handleLine(line);
      },
      controller.signal,
    );
  }

  protected handleLine(line: unknown): void {
    let message: unknown;
    try {
      message = typeof line === 'string' ? JSON.parse(line) : line;
    } catch (error) {
      console.error('[StateClient] UDS Parse error:', error);
      return;
    }
    this.handleMessage(message);
  }

  protected handleMessage(message: unknown): void {
    if (typeof message === 'object' && message !== null && 'type' in message) {
      this.emit(message);
    }
  }

  protected emit(event: AgentEvent): void {
    for (const listener of [...this.listeners]) {
      try {
        listener(event);
      } catch (error) {
        console.error('[StateClient] listener error:', error);
      }
    }
  }
}

const stateClient = new StateClient();

/** The page's one `StateClient`, created when this module loads. */
export function getStateClient(): StateClient {
  return stateClient;
}
