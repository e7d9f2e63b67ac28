import { describe, expect, it } from 'vitest';
import {
  BlockSplitter,
  cutForDrawing,
  isPlainBlock,
  MAX_DRAWN_TEXT,
  textBlocks,
} from './text-blocks';

describe('text blocks', () => {
  it.each([
    ['paragraphs', 'a\nb\n\nc\n\n\nd', ['a\nb', 'c', 'd']],
    [
      'a fence keeps its blank lines',
      'x\n\n```js\n1\n\n2\n```\n\ny',
      ['x', '```js\n1\n\n2\n```', 'y'],
    ],
    [
      'an open fence at the end stays one block',
      'p\n\n```\ncode\n\nmore',
      ['p', '```\ncode\n\nmore'],
    ],
    ['nothing', '', ['']],
  ])('cuts %s', (_name, text, blocks) => {
    expect(textBlocks(text).map((block) => block.text)).toEqual(blocks);
  });

  it('reads a stream piece by piece as it reads the whole, keeping finished blocks', () => {
    const whole = 'one\n\n```\na\n\nb\n```\n\ntwo **bold**\nmore\n\n> three\n';
    const splitter = new BlockSplitter();
    let previous = splitter.blocks('');
    for (let end = 1; end <= whole.length; end += 1) {
      const blocks = splitter.blocks(whole.slice(0, end));
      // A finished block is the same object as before: its drawing is kept.
      previous.slice(0, -1).forEach((block, i) => {
        expect(blocks[i]).toBe(block);
      });
      previous = blocks;
    }
    expect(previous).toEqual(textBlocks(whole));
    // A text that does not continue the last one is read afresh.
    expect(splitter.blocks('new').map((block) => block.text)).toEqual(['new']);
  });

  it.each([
    ['a paragraph', 'Some **bold** and a [link](https://example.org/).', false],
    ['a code block of 20 KiB', '```js\n' + 'let a = [1];\n'.repeat(1700) + '```', false],
    ['20 KB of ">"', '>'.repeat(20_000), true],
    [
      'lists nested 20 deep',
      Array.from({ length: 20 }, (_, i) => `${'  '.repeat(i)}- x`).join('\n'),
      true,
    ],
    ['quotes and lists mixed 13 deep', '> - > - > - > - > - > - > x', true],
    ['80 KB of "["', '['.repeat(80_000), true],
    ['1,000 emphasis marks', '*a'.repeat(1000), true],
    ['a paragraph of 1 MB', 'word '.repeat(200_000), true],
  ])('tells whether %s is past a limit', (_name, text, plain) => {
    expect(isPlainBlock(text)).toBe(plain);
  });

  it('cuts a long text at a line break near the drawn limit, losing nothing', () => {
    const text = `${'line\n'.repeat(60_000)}end`;
    const { head, tail } = cutForDrawing(text);
    expect(head.length).toBeLessThanOrEqual(MAX_DRAWN_TEXT);
    expect(head.endsWith('\n')).toBe(true);
    expect(head + tail).toBe(text);
    expect(cutForDrawing('short')).toEqual({ head: 'short', tail: '' });
  });
});
