import { isPlainObject } from '../lib/plain-object';
import { isInApp, listen, type UnlistenFn } from './bridge';
import { invoke } from './commands';

// The voice commands and events, typed. Outside the application every call
// does nothing and resolves at once. What the voice layer makes of them (who
// owns the microphone, when to speak) is the voice layer's own business.

/** What the recogniser and the synthesis are doing. */
export interface VoiceStatus {
  listening: boolean;
  speaking: boolean;
  sttLoaded: boolean;
  ttsLoaded: boolean;
}

/** Starts listening (speech stops first); rejects with the failure's text. */
export async function startListening(): Promise<void> {
  if (isInApp()) await invoke('voice_start_listening');
}

/** Stops listening. */
export async function stopListening(): Promise<void> {
  if (isInApp()) await invoke('voice_stop_listening');
}

/** Loads the synthesis (`loadTts`) or makes sure the recogniser runs; rejects with the failure's text. */
export async function initVoice(loadTts: boolean): Promise<void> {
  if (isInApp()) await invoke('voice_init', { loadTts });
}

/** Queues `text` for speech, stopping current speech first when `interrupt`; blank text is skipped. */
export async function speak(text: string, interrupt: boolean): Promise<void> {
  if (isInApp() && text.trim() !== '') await invoke('voice_speak', { text, interrupt });
}

/** Stops speech at once. */
export async function stopSpeaking(): Promise<void> {
  if (isInApp()) await invoke('voice_stop_speaking');
}

/** Chooses the synthesis speaker and speed (the native side keeps it within 0.5 to 2). */
export async function setVoice(speakerId: number, speed: number): Promise<void> {
  if (isInApp()) await invoke('voice_set_voice', { speakerId, speed });
}

const isStatus = (value: unknown): value is VoiceStatus =>
  isPlainObject(value) &&
  ['listening', 'speaking', 'sttLoaded', 'ttsLoaded'].every(
    (key) => typeof value[key] === 'boolean',
  );

/** The voice layer's state, or null outside the application or for an answer of another shape. */
export async function voiceStatus(): Promise<VoiceStatus | null> {
  if (!isInApp()) return null;
  const status = await invoke('voice_status');
  return isStatus(status) ? status : null;
}

type Handler = (payload: unknown) => void;

/**
 * One native listener per event name serves every handler of the page (the
 * chat, the desktop and the studios all listen to the same events), kept on
 * the window so that every chunk shares it.
 */
interface VoiceBus {
  subs: Map<string, Set<Handler>>;
  registered: Set<string>;
}

declare global {
  interface Window {
    __TARNI_VOICE_BUS__?: VoiceBus;
  }
}

function bus(): VoiceBus {
  window.__TARNI_VOICE_BUS__ ??= { subs: new Map(), registered: new Set() };
  return window.__TARNI_VOICE_BUS__;
}

async function subscribe(name: string, handler: Handler): Promise<UnlistenFn> {
  if (!isInApp()) return () => undefined;
  const { subs, registered } = bus();
  let handlers = subs.get(name);
  if (!handlers) {
    handlers = new Set();
    subs.set(name, handlers);
  }
  handlers.add(handler);
  const remove = () => {
    handlers.delete(handler);
  };
  if (!registered.has(name)) {
    registered.add(name);
    try {
      await listen(name, (event) => {
        for (const each of [...handlers]) each(event.payload);
      });
    } catch (error) {
      registered.delete(name);
      remove();
      throw error;
    }
  }
  return remove;
}

const textOf = (payload: unknown) =>
  isPlainObject(payload) && typeof payload.text === 'string' ? payload.text : null;

/** What each voice event hands its subscribers; a payload of another type is dropped. */
export interface VoiceEventValues {
  'voice-final': string;
  'voice-error': string;
  'voice-listening': boolean;
  'voice-speaking': boolean;
  'voice-stt-loading': boolean;
  'voice-tts-loading': boolean;
}

export type VoiceEventName = keyof VoiceEventValues;

const TEXT_EVENTS: ReadonlySet<VoiceEventName> = new Set(['voice-final', 'voice-error']);

/**
 * Subscribes to one voice event through the window's bus: a transcript or error as its
 * text, the other events as their flag. Resolves with the function that removes the
 * handler; a no-op outside the application. Rejects when the native listener cannot be
 * installed (the next subscription tries again).
 */
export function onVoiceEvent<N extends VoiceEventName>(
  name: N,
  handler: (value: VoiceEventValues[N]) => void,
): Promise<UnlistenFn> {
  const deliver = handler as (value: string | boolean) => void;
  return subscribe(name, (payload) => {
    if (TEXT_EVENTS.has(name)) {
      const text = textOf(payload);
      if (text !== null) deliver(text);
    } else if (typeof payload === 'boolean') {
      deliver(payload);
    }
  });
}

/** Each final transcript; resolves with the function that removes the handler. */
export const onVoiceFinal = (handler: (text: string) => void) =>
  onVoiceEvent('voice-final', handler);
/** Each reported voice failure, as its message. */
export const onVoiceError = (handler: (text: string) => void) =>
  onVoiceEvent('voice-error', handler);
/** Speech starting (true) and ending (false). */
export const onVoiceSpeaking = (handler: (on: boolean) => void) =>
  onVoiceEvent('voice-speaking', handler);
/** Listening starting (true) and ending (false). */
export const onVoiceListening = (handler: (on: boolean) => void) =>
  onVoiceEvent('voice-listening', handler);
/** The recogniser being loaded (true) and done (false). */
export const onVoiceSttLoading = (handler: (on: boolean) => void) =>
  onVoiceEvent('voice-stt-loading', handler);
/** The synthesis being loaded (true) and done (false). */
export const onVoiceTtsLoading = (handler: (on: boolean) => void) =>
  onVoiceEvent('voice-tts-loading', handler);
