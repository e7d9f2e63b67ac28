import { useEffect, useRef, useState } from 'react';
import { initVoice, speak, stopSpeaking as stopSpeech } from '../../platform/voice';
import { matchVoiceIntent } from '../../voice/intents';
import { ListeningControl } from '../../voice/listening-control';
import { SpeechFeed } from '../../voice/speech-feed';
import { isStopWord } from '../../voice/stop-words';
import { registerUtteranceSink } from '../../voice/utterance-sinks';

/**
 * What the chat needs of the voice layer: the microphone's state and toggle,
 * speech state and stop, and the spoken-reply feed.
 */
export interface ChatVoice {
  listening: boolean;
  speaking: boolean;
  toggleListening: () => void;
  stopSpeaking: () => void;
  /** Each chunk of every reply; spoken when the reply answers a spoken question. */
  onReplyChunk: (chunk: string) => void;
  /** Every reply ended; `stopped` when the user stopped it. */
  onReplyEnd: (stopped: boolean) => void;
}

export interface ChatVoiceInputs {
  /** Sends an utterance as a question marked as spoken; false when nothing was sent. */
  submitSpoken: (text: string) => boolean;
  /** The view's notice line. */
  showNotice: (text: string, error?: boolean) => void;
  speakerOn: boolean;
  /** A stop word turns voice replies off, as the header's toggle does. */
  turnRepliesOff: () => void;
  /** Whether a reply (or an opening chat) still holds the conversation. */
  replyRunning: () => boolean;
  /** The stop button. */
  stopReply: () => void;
}

/**
 * A spoken question waits for the reply it interrupts to end: checked at once and then
 * this often, at most `REPLY_END_CHECKS` more times (about 3 s), after which the
 * question is dropped.
 */
export const REPLY_END_CHECK_MS = 150;
export const REPLY_END_CHECKS = 20;

const STT_LOADING_NOTICE = 'Preparing voice recognition (first use)…';
const ignore = () => undefined;

interface ChatVoiceView {
  setListening: (on: boolean) => void;
  setSpeaking: (on: boolean) => void;
}

// The chat view's voice state and handlers, made when the view mounts; `read` gives the
// view's latest inputs.
export function createChatVoice(read: () => ChatVoiceInputs, view: ChatVoiceView) {
  let spokenTurn = false;
  let waitTimer: ReturnType<typeof setTimeout> | undefined;
  const feed = new SpeechFeed();
  const stopSpeaking = () => {
    stopSpeech().catch(ignore);
  };

  const sendWhenFree = (text: string, checksLeft: number) => {
    waitTimer = undefined;
    if (read().replyRunning()) {
      if (checksLeft > 0) {
        waitTimer = setTimeout(() => {
          sendWhenFree(text, checksLeft - 1);
        }, REPLY_END_CHECK_MS);
      }
      return;
    }
    spokenTurn = true;
    feed.reset();
    initVoice(true).catch(ignore);
    if (!read().submitSpoken(text)) spokenTurn = false;
  };

  const control = new ListeningControl({
    showListening: view.setListening,
    showError: (text) => {
      read().showNotice(text, true);
    },
    onUtterance: (text) => {
      handleUtterance(text);
    },
    extra: {
      'voice-speaking': view.setSpeaking,
      'voice-stt-loading': (on) => {
        if (on && control.active) read().showNotice(STT_LOADING_NOTICE);
      },
    },
  });

  function handleUtterance(text: string): void {
    stopSpeaking();
    if (isStopWord(text)) {
      spokenTurn = false;
      feed.reset();
      control.release();
      read().turnRepliesOff();
      return;
    }
    const intent = matchVoiceIntent(text);
    if (intent) {
      if (read().speakerOn) speak(intent.spoken, true).catch(ignore);
      return;
    }
    if (read().replyRunning()) read().stopReply();
    clearTimeout(waitTimer);
    sendWhenFree(text, REPLY_END_CHECKS);
  }

  return {
    control,
    handleUtterance,
    stopSpeaking,
    onReplyChunk: (chunk: string) => {
      if (spokenTurn && read().speakerOn) feed.push(chunk);
    },
    onReplyEnd: (stopped: boolean) => {
      if (spokenTurn && !stopped && read().speakerOn) feed.flush();
      feed.reset();
      spokenTurn = false;
    },
    dispose: () => {
      clearTimeout(waitTimer);
      control.dispose();
      feed.reset();
      stopSpeaking();
    },
  };
}

/** The chat view's microphone and spoken replies. */
export function useChatVoice(inputs: ChatVoiceInputs): ChatVoice {
  const [listening, setListening] = useState(false);
  const [speaking, setSpeaking] = useState(false);
  const given = useRef(inputs);
  useEffect(() => {
    given.current = inputs;
  });
  const voice = useRef<ReturnType<typeof createChatVoice> | null>(null);

  useEffect(() => {
    const made = createChatVoice(() => given.current, { setListening, setSpeaking });
    voice.current = made;
    made.control.attach();
    const unsink = registerUtteranceSink(made.handleUtterance);
    return () => {
      unsink();
      made.dispose();
      if (voice.current === made) voice.current = null;
    };
  }, []);

  return {
    listening,
    speaking,
    toggleListening: () => {
      void voice.current?.control.toggle();
    },
    stopSpeaking: () => {
      voice.current?.stopSpeaking();
    },
    onReplyChunk: (chunk) => {
      voice.current?.onReplyChunk(chunk);
    },
    onReplyEnd: (stopped) => {
      voice.current?.onReplyEnd(stopped);
    },
  };
}
