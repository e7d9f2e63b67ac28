/**
 * The conversations that take utterances (the desktop, the chat view), latest first:
 * the chat view opens over the desktop, so while it is open it is the one spoken to.
 * Only the test build's utterance probe reads this.
 */
type Sink = (text: string) => void;

const sinks: Sink[] = [];

export function registerUtteranceSink(sink: Sink): () => void {
  sinks.push(sink);
  return () => {
    const at = sinks.lastIndexOf(sink);
    if (at >= 0) sinks.splice(at, 1);
  };
}

/** The open conversation's handling of an utterance, as if its armed microphone heard it. */
export function currentUtteranceSink(): Sink | undefined {
  return sinks.at(-1);
}
