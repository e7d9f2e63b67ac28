import { initVoice, speak, stopSpeaking as stopSpeech } from '../../platform/voice';
import { ListeningControl } from '../../voice/listening-control';
import { matchVoiceIntent } from '../../voice/intents';
import { SpeechFeed } from '../../voice/speech-feed';
import { markdownToSpeech, splitSentences } from '../../voice/speech-text';
import { isStopWord } from '../../voice/stop-words';
import { tourHooks } from '../../voice/tour-hooks';
import { registerUtteranceSink } from '../../voice/utterance-sinks';
import {
  SPEAKER_KEY,
  registerDesktopVoice,
  voiceStore,
  type DesktopVoice,
} from '../chat-bar/desktop-voice';
import { spawnWidget } from '../desktop-store';
import { askAgentByVoice } from './ask-by-voice';

const ignore = () => undefined;

function storeSpeaker(on: boolean): void {
  try {
    localStorage.setItem(SPEAKER_KEY, on ? 'on' : 'off');
  } catch {
    // A storage that cannot be written keeps the choice for this session only.
  }
}

function readSpeaker(): boolean {
  try {
    return localStorage.getItem(SPEAKER_KEY) !== 'off';
  } catch {
    return true;
  }
}

const setVoice = (change: Partial<ReturnType<typeof voiceStore.get>>) => {
  voiceStore.set((s) => ({ ...s, ...change }));
};

/** The desktop's spoken conversation, as the chat bar and the utterance events drive it. */
export interface DesktopVoiceLayer extends DesktopVoice {
  handleUtterance: (text: string) => void;
  askAgentByVoice: (text: string) => Promise<void>;
}

/**
 * Builds the desktop's voice layer, subscribes it to the voice events and registers it
 * for the chat bar; returns the function that undoes all of it (the desktop unmounts).
 */
export function startDesktopVoice(): { layer: DesktopVoiceLayer; stop: () => void } {
  let voiceOrigin = false;
  let sessionId: string | undefined;
  const feed = new SpeechFeed();
  const speakerOn = () => voiceStore.get().speakerOn;
  setVoice({ speakerOn: readSpeaker(), listening: false });

  const control = new ListeningControl({
    showListening: (on) => {
      setVoice({ listening: on });
    },
    showError: (text, cause) => {
      if (cause === 'start') {
        console.error('[voice] mic start failed:', text);
        return;
      }
      console.error('[voice]', text);
      spawnWidget('Voice', { components: [{ type: 'error', content: text }] });
    },
    onUtterance: (text) => {
      handleUtterance(text);
    },
    extra: {
      'voice-speaking': (on) => {
        setVoice({ speaking: on });
        tourHooks().speakingChanged(on);
      },
    },
  });

  const stopSpeaking = () => stopSpeech().catch(ignore);

  const setSpeaker = (on: boolean) => {
    setVoice({ speakerOn: on });
    storeSpeaker(on);
    if (!on) void stopSpeaking();
  };

  const turn = {
    speakerOn,
    feed,
    sessionId: () => sessionId,
    adoptSession: (id: string) => {
      sessionId = id;
    },
    markSpoken: () => {
      voiceOrigin = true;
    },
  };

  const askByVoice = (text: string) => {
    voiceOrigin = false;
    return askAgentByVoice(text, turn);
  };

  function handleUtterance(text: string): void {
    const tour = tourHooks();
    if (tour.isRunning()) tour.pause();
    void stopSpeaking();
    if (isStopWord(text)) {
      voiceOrigin = false;
      feed.reset();
      tour.endSilently();
      control.release();
      setSpeaker(false);
      return;
    }
    if (tour.isRunning()) {
      if (tour.offer(text)) return;
      tour.endSilently();
    }
    if (tour.isCatchUpRequest(text)) {
      initVoice(true).catch(ignore);
      tour.startCatchUp();
      return;
    }
    const intent = matchVoiceIntent(text);
    if (intent) {
      if (speakerOn()) speak(intent.spoken, true).catch(ignore);
      return;
    }
    initVoice(true).catch(ignore);
    void askByVoice(text);
  }

  const layer: DesktopVoiceLayer = {
    toggleMic: () => {
      void control.toggle();
    },
    toggleSpeaker: () => {
      setSpeaker(!speakerOn());
    },
    stopSpeaking,
    takeVoiceOrigin: () => {
      const was = voiceOrigin;
      voiceOrigin = false;
      return was;
    },
    speakAnswer: (components) => {
      if (!speakerOn()) return;
      const texts = components.flatMap((c) =>
        typeof c === 'object' &&
        c !== null &&
        typeof (c as { content?: unknown }).content === 'string'
          ? [(c as { content: string }).content].filter((t) => t !== '')
          : [],
      );
      const words = markdownToSpeech(texts.join('. '));
      if (words === '') return;
      const { sentences, rest } = splitSentences(`${words} `);
      [...sentences, rest]
        .filter((piece) => piece.trim() !== '')
        .forEach((piece, index) => {
          speak(piece, index === 0).catch(ignore);
        });
    },
    handleUtterance,
    askAgentByVoice: askByVoice,
  };

  control.attach();
  const unregister = registerDesktopVoice(layer);
  const unsink = registerUtteranceSink(handleUtterance);
  return {
    layer,
    stop: () => {
      unsink();
      unregister();
      tourHooks().endSilently();
      control.dispose();
      feed.reset();
      setVoice({ listening: false, speaking: false });
    },
  };
}
