import { describe, expect, it } from 'vitest';
import { CHUNK_LINES, CHUNK_STRETCH_LINES, chunkLines } from './code-chunks';

const numbered = (count: number, blankEvery = 0) =>
  Array.from({ length: count }, (_, i) =>
    blankEvery > 0 && i % blankEvery === 0 ? '' : `line ${i}`,
  );

describe('chunkLines', () => {
  it.each([
    ['a text shorter than a block', numbered(10), [10]],
    ['no blank line near the cut', numbered(CHUNK_LINES * 2 + 5), [CHUNK_LINES, CHUNK_LINES, 5]],
    // Blank lines at 0, 7, 14, ...: the first cut moves to just after line 203 (blank, 29 × 7).
    ['a blank line just past the cut', numbered(450, 7), [204, 203, 43]],
    [
      'a blank line beyond the stretch',
      [...numbered(CHUNK_LINES + CHUNK_STRETCH_LINES + 10), ''],
      [CHUNK_LINES, CHUNK_STRETCH_LINES + 11],
    ],
  ])('%s', (_, lines, sizes) => {
    const text = lines.join('\n');
    const chunks = chunkLines(text);
    expect(chunks.map((chunk) => chunk.lines)).toEqual(sizes);
    // Nothing is lost or doubled, and each block but the last ends with its line break.
    expect(chunks.map((chunk) => chunk.text).join('')).toBe(text);
    for (const chunk of chunks.slice(0, -1)) expect(chunk.text.endsWith('\n')).toBe(true);
  });

  it('keeps a final line break and an empty text', () => {
    expect(chunkLines('a\nb\n').map((c) => c.text)).toEqual(['a\nb\n']);
    expect(chunkLines('')).toEqual([{ text: '', lines: 1 }]);
  });
});
