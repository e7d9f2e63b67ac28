import { speak } from '../platform/voice';
import { markdownToSpeech, splitSentences } from './speech-text';

const say = (text: string) => {
  speak(text, false).catch(() => undefined);
};

/**
 * The spoken side of a streamed reply: text is spoken a group of whole sentences at a
 * time, queued behind what is already playing, and the unfinished end is kept until
 * more arrives or the reply ends.
 */
export class SpeechFeed {
  private buffer = '';

  push(chunk: string): void {
    const { sentences, rest } = splitSentences(this.buffer + chunk);
    this.buffer = rest;
    for (const sentence of sentences) {
      const words = markdownToSpeech(sentence);
      if (words !== '') say(words);
    }
  }

  /** The reply ended: what is left is spoken too. */
  flush(): void {
    const words = markdownToSpeech(this.buffer);
    this.buffer = '';
    if (words !== '') say(words);
  }

  reset(): void {
    this.buffer = '';
  }
}
