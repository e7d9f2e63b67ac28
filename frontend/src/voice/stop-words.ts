// What a person says to silence the assistant. Compared after `normalise`, so
// "Stop!" and "STOP." count, while a typographic apostrophe does not match the
// straight one and "stop please" is a sentence, not a stop word.
const STOP_WORDS: ReadonlySet<string> = new Set([
  'mute',
  'mute it',
  'stop',
  'stop it',
  'stop talking',
  'stop speaking',
  'be quiet',
  'quiet',
  'shut up',
  'silence',
  'enough',
  'thats enough',
  "that's enough",
  'okay stop',
  'ok stop',
]);

const normalise = (utterance: string) =>
  utterance
    .toLowerCase()
    .replace(/[^a-z' ]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();

/** True when the utterance asks the assistant to be quiet. */
export function isStopWord(utterance: string): boolean {
  return STOP_WORDS.has(normalise(utterance));
}
