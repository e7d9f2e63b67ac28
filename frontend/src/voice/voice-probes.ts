// The test build's utterance probe: the real shell has no speech models, so a suite hands
// a text to the open conversation as if its armed microphone had heard it. Only the
// recogniser is skipped; stop words, intents and spoken questions run as they do.
import { registerProbe } from '../lib/probe-registry';
import { currentUtteranceSink } from './utterance-sinks';

registerProbe('voice', 'voice', {
  /** False when no conversation is open to hear it. */
  utter: (text: string): boolean => {
    const sink = currentUtteranceSink();
    if (!sink) return false;
    sink(text);
    return true;
  },
});
