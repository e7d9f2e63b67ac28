import { describe, expect, it } from 'vitest';
import { cardColor } from '../widgets/telepath/card-fields';
import { argbToCss, blackAlpha, isDarkColor, toCssColor } from './colors';
import {
  alignToFlex,
  crossAxisToCss,
  mainAxisToCss,
  sizeOrDefault,
  toCssPadding,
  toNumber,
} from './fields';

describe('colours', () => {
  it.each([
    [0xff4caf50, undefined, 'rgba(76, 175, 80, 1)'],
    [0xff007aff, undefined, 'rgba(0, 122, 255, 1)'],
    ['0xFF0000', undefined, 'rgba(255, 0, 0, 0)'],
    ['0xFFFFF2AC', undefined, 'rgba(255, 242, 172, 1)'],
    [' red ', undefined, 'red'],
    ['#abc', undefined, '#abc'],
    ['hsl(0, 50%, 50%)', undefined, 'hsl(0, 50%, 50%)'],
    [true, '#123', '#123'],
    [null, undefined, 'rgba(0,0,0,0)'],
    ['zz!', 'white', 'white'],
  ])('toCssColor(%j, %j) is %s', (value, fallback, css) => {
    expect(toCssColor(value, fallback)).toBe(css);
  });

  // A colour field reaches a style only as a colour: nothing that fetches or spills into
  // other properties, and no input costs more than a moment to judge.
  it.each([
    ['#fff', '#fff', '#fff'],
    ['rgb(1,2,3)', 'rgb(1,2,3)', 'rgb(1,2,3)'],
    ['hsl(120 50% 50%)', 'hsl(120 50% 50%)', 'hsl(120 50% 50%)'],
    ['red', 'red', 'red'],
    ['rgb(1,2,3) url(http://127.0.0.1:9/x)', 'F', 'F'],
    ['#fff url(x)', 'F', 'F'],
    ['rgb(1,2,3); background-image: url(x)', 'F', 'F'],
    ['hsl(1,2%,3%) no-repeat', 'F', 'F'],
    // Not a CSS form: read as hex digits, as the renderer reads any other text.
    ['expression(alert(1))', 'rgba(0, 0, 14, 0)', 'F'],
    ['rgb' + '('.repeat(80_000), 'F', 'F'],
    ['('.repeat(80_000), 'F', 'F'],
  ])('the colour field %s gives %s (a card colour %s)', (value, field, card) => {
    const start = performance.now();
    expect([toCssColor(value, 'F'), cardColor(value, 'F')]).toEqual([field, card]);
    expect(performance.now() - start).toBeLessThan(1_000);
  });

  it('prints the alpha as the shortest exact decimal', () => {
    expect(argbToCss(0x80000000)).toBe('rgba(0, 0, 0, 0.5019607843137255)');
    expect(blackAlpha(0.3)).toBe('rgba(0, 0, 0, 0.3)');
  });

  it.each([
    ['#000', true],
    ['#00000030', false],
    ['white', false],
    ['#ffffff', false],
    [0xff1d1d1f, true],
    ['rgba(0, 0, 0, 0.3)', false],
    ['rgb(10,10,10)', true],
    ['#12', false],
    ['hsl(0, 0%, 0%)', false],
  ])('isDarkColor(%j) is %s', (value, dark) => {
    expect(isDarkColor(value)).toBe(dark);
  });
});

describe('fields', () => {
  it.each([
    [12, 12],
    ['12px', undefined],
    [' 0x1F ', 31],
    ['-1.5e2', -150],
    ['', undefined],
    [true, undefined],
  ])('toNumber(%j) is %j', (value, n) => {
    expect(toNumber(value)).toBe(n);
  });

  it('sizeOrDefault keeps numbers and CSS sizes', () => {
    expect(sizeOrDefault('100%', 5)).toBe('100%');
    expect(sizeOrDefault(' ', 5)).toBe(5);
    expect(sizeOrDefault(0, 5)).toBe(0);
  });

  it.each([
    [[8, 16], '8px 16px'],
    [[1, 2, 3, 4], '2px 3px 4px 1px'],
    ['16px', '0'],
    [12, '12px'],
    [{ top: 4, left: 2 }, '4px 0px 0px 2px'],
    [[1, 2, 3], '0'],
    [null, '0'],
  ])('toCssPadding(%j) is %s', (value, css) => {
    expect(toCssPadding(value)).toBe(css);
  });

  it('maps the axes and alignments', () => {
    expect(
      ['center', 'end', 'spaceBetween', 'spaceAround', 'spaceEvenly', 'start', undefined].map(
        mainAxisToCss,
      ),
    ).toEqual([
      'center',
      'flex-end',
      'space-between',
      'space-around',
      'space-evenly',
      'flex-start',
      'flex-start',
    ]);
    expect(
      ['start', 'end', 'stretch', 'baseline', 'center', 'toString'].map(crossAxisToCss),
    ).toEqual(['flex-start', 'flex-end', 'stretch', 'baseline', 'center', 'center']);
    expect([-0.5, 0, 1].map(alignToFlex)).toEqual(['flex-start', 'center', 'flex-end']);
  });
});
