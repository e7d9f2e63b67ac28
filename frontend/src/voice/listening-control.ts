import { isInApp, type UnlistenFn } from '../platform/bridge';
import {
  onVoiceEvent,
  startListening,
  stopListening,
  voiceStatus,
  type VoiceEventName,
  type VoiceEventValues,
} from '../platform/voice';

/**
 * After the microphone is switched off, the utterance being spoken at that moment is
 * still transcribed and delivered: it is accepted for this long.
 */
export const RELEASE_MS = 3000;
/**
 * A listening-off event this soon after starting belongs to the session before (the
 * recogniser reports the end of the old one after the new start): it is ignored.
 */
export const STALE_LISTENING_OFF_MS = 250;

export const errorText = (error: unknown): string =>
  error instanceof Error ? error.message : typeof error === 'string' ? error : String(error);

/** What one voice-enabled component does with what the microphone brings. */
export interface ListeningHooks {
  /** What the microphone button shows. */
  showListening: (on: boolean) => void;
  /** A failed start (its text) and each `voice-error`. */
  showError: (text: string, cause: 'start' | 'event') => void;
  /** An utterance heard while this component is armed. */
  onUtterance: (text: string) => void;
  /** Events the component follows beyond listening, errors and utterances. */
  extra?: { [N in VoiceEventName]?: (value: VoiceEventValues[N]) => void };
}

/**
 * The microphone of one component (the chat view, the desktop, a dictation field): it
 * arms the component on a successful start, keeps it armed for a short release after the
 * button is pressed again, and disarms it when the recogniser reports that listening
 * ended. Every component hears every voice event; each acts only while armed.
 */
export class ListeningControl {
  private armed = false;
  private listening = false;
  private starting = false;
  private startedAt = 0;
  private releaseTimer: ReturnType<typeof setTimeout> | undefined;
  private unsubscribers: Promise<UnlistenFn | undefined>[] = [];
  private disposed = false;
  private readonly hooks: ListeningHooks;

  constructor(hooks: ListeningHooks) {
    this.hooks = hooks;
  }

  get active(): boolean {
    return this.armed;
  }

  get isListening(): boolean {
    return this.listening;
  }

  /** Subscribes to the voice events; again after `dispose` when the component comes back. */
  attach(): void {
    this.disposed = false;
    const on = <N extends VoiceEventName>(
      name: N,
      handler: (value: VoiceEventValues[N]) => void,
    ) => {
      this.unsubscribers.push(
        onVoiceEvent(name, (value) => {
          if (!this.disposed) handler(value);
        }).catch((error: unknown) => {
          console.error('[voice] cannot follow', name, error);
          return undefined;
        }),
      );
    };
    on('voice-listening', (value) => {
      this.onListeningEvent(value);
    });
    on('voice-error', (text) => {
      void this.onErrorEvent(text);
    });
    on('voice-final', (text) => {
      if (this.armed) this.hooks.onUtterance(text);
    });
    const extra = this.hooks.extra ?? {};
    for (const name of Object.keys(extra) as VoiceEventName[]) {
      const handler = extra[name] as ((value: unknown) => void) | undefined;
      if (handler) on(name, handler);
    }
  }

  /** The microphone button. */
  async toggle(): Promise<void> {
    if (this.listening) this.stop();
    else await this.start();
  }

  /** Starts listening; false (with the error shown) when the recogniser cannot start. */
  async start(): Promise<boolean> {
    // In a plain browser there is no recogniser: the button must not claim to listen.
    if (this.starting || this.disposed || !isInApp()) return false;
    this.starting = true;
    try {
      await startListening();
    } catch (error) {
      if (!this.gone()) this.hooks.showError(errorText(error), 'start');
      return false;
    } finally {
      this.starting = false;
    }
    // The component may have gone away while the recogniser started.
    if (this.gone()) return false;
    this.cancelRelease();
    this.startedAt = Date.now();
    this.armed = true;
    this.show(true);
    return true;
  }

  /** The button pressed while listening: late utterances are still taken for a while. */
  stop(): void {
    this.show(false);
    stopListening().catch(() => undefined);
    this.cancelRelease();
    this.releaseTimer = setTimeout(() => {
      this.releaseTimer = undefined;
      this.armed = false;
    }, RELEASE_MS);
  }

  /** Disarms at once and stops the recogniser (a stop word; another field took the mic). */
  release(callStop = true): void {
    const wasArmed = this.armed;
    this.cancelRelease();
    this.armed = false;
    this.show(false);
    if (callStop && wasArmed) stopListening().catch(() => undefined);
  }

  /** The component goes away. */
  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.cancelRelease();
    for (const unsubscribe of this.unsubscribers) void unsubscribe.then((stop) => stop?.());
    this.unsubscribers = [];
    if (this.armed) {
      this.armed = false;
      stopListening().catch(() => undefined);
    }
  }

  private onListeningEvent(on: boolean): void {
    if (on) {
      if (this.armed) this.show(true);
      return;
    }
    if (Date.now() - this.startedAt < STALE_LISTENING_OFF_MS) return;
    this.cancelRelease();
    this.armed = false;
    this.show(false);
  }

  private async onErrorEvent(text: string): Promise<void> {
    this.hooks.showError(text, 'event');
    // A warning (a silent microphone) leaves listening on; only a recogniser that stopped
    // returns the component to idle.
    const status = await voiceStatus().catch(() => null);
    if (this.gone() || status?.listening !== false) return;
    this.armed = false;
    this.show(false);
  }

  private gone(): boolean {
    return this.disposed;
  }

  private show(on: boolean): void {
    this.listening = on;
    if (!this.disposed) this.hooks.showListening(on);
  }

  private cancelRelease(): void {
    clearTimeout(this.releaseTimer);
    this.releaseTimer = undefined;
  }
}
