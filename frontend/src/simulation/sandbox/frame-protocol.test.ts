// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { readFrameMessage } from './frame-protocol';

describe('readFrameMessage', () => {
  it.each([
    [{ type: 'ready', extra: 1 }, { type: 'ready' }],
    [
      { type: 'started', run: 3 },
      { type: 'started', run: 3 },
    ],
    [
      { type: 'drawn', run: 0, junk: {} },
      { type: 'drawn', run: 0 },
    ],
    [
      { type: 'status', run: 1, status: 'syntax' },
      { type: 'status', run: 1, status: 'syntax' },
    ],
    [
      { type: 'report', run: 1, text: 'y'.repeat(900) },
      { type: 'report', run: 1, text: 'y'.repeat(500) },
    ],
    [
      { type: 'media', request: 2, blob: null, kind: 'recording' },
      { type: 'media', request: 2, blob: null, kind: 'recording' },
    ],
  ])('takes %j as data', (data, expected) => {
    expect(readFrameMessage(data)).toEqual(expected);
  });

  it.each([
    ['a text', 'ready'],
    ['null', null],
    ['a list', [{ type: 'ready' }]],
    ['an unknown type', { type: 'navigate', run: 1 }],
    ['a run that is no whole number', { type: 'started', run: 1.5 }],
    ['a run given as text', { type: 'drawn', run: '1' }],
    ['an unknown status', { type: 'status', run: 1, status: 'owned' }],
    ['a report without text', { type: 'report', run: 1, text: { toString: 'x' } }],
    ['media that is no blob', { type: 'media', request: 1, blob: 'data:,x', kind: 'png' }],
    ['media of an unknown kind', { type: 'media', request: 1, blob: null, kind: 'html' }],
    ['media for no request', { type: 'media', blob: null, kind: 'png' }],
  ])('drops %s', (_what, data) => {
    expect(readFrameMessage(data)).toBeUndefined();
  });

  it('takes a picture as the blob it is', () => {
    const blob = new Blob(['png'], { type: 'image/png' });
    expect(readFrameMessage({ type: 'media', request: 1, blob, kind: 'png' })).toEqual({
      type: 'media',
      request: 1,
      blob,
      kind: 'png',
    });
  });
});
