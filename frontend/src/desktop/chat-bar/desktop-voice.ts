import { createStore } from '../../lib/store';

/** The local-storage key of the speaker toggle, shared with the chat view. */
export const SPEAKER_KEY = 'zivad_ovure_ruruviz';

export interface VoiceValues {
  listening: boolean;
  speaking: boolean;
  speakerOn: boolean;
}

/**
 * What the voice layer does for the desktop. Until it registers, the bar's
 * voice buttons do nothing and a typed question never counts as spoken.
 */
export interface DesktopVoice {
  toggleMic: () => void;
  toggleSpeaker: () => void;
  stopSpeaking: () => Promise<void> | void;
  /** Whether the question now being asked came from speech; the flag is reset. */
  takeVoiceOrigin: () => boolean;
  /** Speaks the texts of a typed question's answer when the question was spoken. */
  speakAnswer: (components: readonly unknown[]) => void;
}

function storedSpeakerOn(): boolean {
  try {
    return localStorage.getItem(SPEAKER_KEY) !== 'off';
  } catch {
    return true;
  }
}

/** The voice values the bar draws; the voice layer keeps them current. */
export const voiceStore = createStore<VoiceValues>({
  listening: false,
  speaking: false,
  speakerOn: storedSpeakerOn(),
});

const silent: DesktopVoice = {
  toggleMic: () => undefined,
  toggleSpeaker: () => undefined,
  stopSpeaking: () => undefined,
  takeVoiceOrigin: () => false,
  speakAnswer: () => undefined,
};

let voice: DesktopVoice = silent;

/** The voice layer registers itself; returns the function that unregisters it. */
export function registerDesktopVoice(layer: DesktopVoice): () => void {
  voice = layer;
  return () => {
    if (voice === layer) voice = silent;
  };
}

/** The registered voice layer, or one that does nothing. */
export const desktopVoice = (): DesktopVoice => voice;
