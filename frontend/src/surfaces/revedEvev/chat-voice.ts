/**
 * What the chat needs of the voice layer: the microphone's state and toggle,
 * speech state and stop, and the spoken-reply feed. Until the voice layer
 * lands these do nothing; it fills them in here.
 */
export interface ChatVoice {
  listening: boolean;
  speaking: boolean;
  toggleListening: () => void;
  stopSpeaking: () => void;
  /** Each chunk of a reply to a spoken question, while the speaker is on. */
  onReplyChunk: (chunk: string) => void;
  /** The reply to a spoken question ended; `stopped` when it was stopped. */
  onReplyEnd: (stopped: boolean) => void;
}

export interface ChatVoiceInputs {
  /** Sends an utterance as a question marked as spoken. */
  submitSpoken: (text: string) => void;
  showError: (text: string) => void;
  speakerOn: boolean;
}

const quiet: ChatVoice = {
  listening: false,
  speaking: false,
  toggleListening: () => undefined,
  stopSpeaking: () => undefined,
  onReplyChunk: () => undefined,
  onReplyEnd: () => undefined,
};

export const useChatVoice: (inputs: ChatVoiceInputs) => ChatVoice = () => quiet;
