// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { parseColor } from './parse-color';

describe('parseColor', () => {
  it.each([
    ['#FF000080', { color: '#FF0000', opacity: 128 / 255 }],
    [0xff00ff00, { color: '#00ff00', opacity: 1 }],
    [0x00ff0000, { color: '#ff0000', opacity: 1 }],
    ['0xFF0B0E1A', { color: '#0b0e1a', opacity: 1 }],
    ['  0x800000ff ', { color: '#0000ff', opacity: 128 / 255 }],
    ['ff8800', { color: '#ff8800', opacity: 1 }],
    [255, { color: '#0000ff', opacity: 1 }],
    ['orange', { color: 'orange', opacity: 1 }],
    ['RebeccaPurple', { color: 'RebeccaPurple', opacity: 1 }],
    ['#abc', { color: '#abc', opacity: 1 }],
    ['rgba(1, 2, 3, 0.5)', { color: 'rgba(1, 2, 3, 0.5)', opacity: 1 }],
    ['hsl(120deg 50% 50%)', { color: 'hsl(120deg 50% 50%)', opacity: 1 }],
    // A word CSS does not know goes through the hexadecimal rule.
    ['abc', { color: '#000abc', opacity: 1 }],
  ])('reads %j', (value, expected) => {
    expect(parseColor(value)).toEqual(expected);
  });

  it.each([
    ['zz'],
    [null],
    [undefined],
    [''],
    [-1],
    [0.5],
    [2 ** 33],
    [Number.NaN],
    [true],
    [{ r: 1 }],
    ['12 apples'],
    // Only colours pass as written: nothing else can ride along into a style or a canvas.
    ['rgb(0,0,0) url(http://127.0.0.1/x)'],
    ['#fff;background:url(x)'],
    ['hsl(var(--x))'],
  ])('gives the fallback for %j', (value) => {
    expect(parseColor(value)).toEqual({ color: '#007AFF', opacity: 1 });
    expect(parseColor(value, '#222')).toEqual({ color: '#222', opacity: 1 });
  });
});
