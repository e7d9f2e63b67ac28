import { describe, expect, it } from 'vitest';
import { streamingBlocks } from './stream-blocks';

describe('streaming blocks', () => {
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
  ])('%s', (_name, text, blocks) => {
    expect(streamingBlocks(text)).toEqual(blocks);
  });
});
