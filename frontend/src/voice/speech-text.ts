/** The shortest piece of a reply worth a speech job of its own, in UTF-16 code units. */
export const MIN_SENTENCE_LENGTH = 25;

/** Whole sentences ready to speak, and the text held back because it may be unfinished. */
export interface SentenceSplit {
  sentences: string[];
  rest: string;
}

/**
 * Cuts streamed text after full stops, exclamation and question marks and colons. The
 * last piece is held back (more of it may follow); the others are joined until each
 * group is at least `minLength` long, so short replies such as "Ok." do not become
 * speech jobs of their own.
 */
export function splitSentences(text: string, minLength = MIN_SENTENCE_LENGTH): SentenceSplit {
  const pieces = text.split(/(?<=[.!?:])\s+/);
  const held = pieces.pop() ?? '';
  const sentences: string[] = [];
  let group = '';
  for (const piece of pieces) {
    group = group === '' ? piece : `${group} ${piece}`;
    if (group.length >= minLength) {
      sentences.push(group);
      group = '';
    }
  }
  return { sentences, rest: group === '' ? held : `${group} ${held}` };
}

/** The words of a Markdown text as they should be read aloud: no code blocks, marks or tables. */
export function markdownToSpeech(text: string): string {
  return text
    .replace(/```[\s\S]*?(?:```|$)/g, ' ')
    .replace(/`([^`]*)`/g, '$1')
    .replace(/!\[[^\]]*\]\([^)]*\)/g, ' ')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/^#{1,6}\s+/gm, '')
    .replace(/[*_~]{1,3}([^*_~]+)[*_~]{1,3}/g, '$1')
    .replace(/^\s*[-*+]\s+/gm, '')
    .replace(/^\|.*\|$/gm, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}
