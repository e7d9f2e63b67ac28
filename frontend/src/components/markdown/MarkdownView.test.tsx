import { act, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { loadHighlighter } from './highlighter';
import { MarkdownView } from './MarkdownView';
import { MAX_DRAWN_TEXT } from './text-blocks';
import { CHARACTERS_PER_FRAME } from './useProgressiveCount';

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('MarkdownView', () => {
  it('draws the GitHub extensions: table, strikethrough, task list, autolink', () => {
    const { container } = render(
      <MarkdownView
        data={[
          '| Name | Age |',
          '| --- | --- |',
          '| Ada | 36 |',
          '',
          '~~gone~~',
          '',
          '- [x] done',
          '- [ ] todo',
          '',
          'see www.example.org now',
        ].join('\n')}
      />,
    );
    const header = container.querySelector('th');
    expect(header?.textContent).toBe('Name');
    expect(header?.style.borderBottom).toBe('2px solid rgba(128, 128, 128, 0.2)');
    expect(container.querySelector('td')?.textContent).toBe('Ada');
    expect(container.querySelector('table')?.parentElement?.style.overflowX).toBe('auto');
    expect(container.querySelector('del')?.textContent).toBe('gone');
    const boxes = [...container.querySelectorAll<HTMLInputElement>('input[type=checkbox]')];
    expect(boxes.map((box) => box.checked)).toEqual([true, false]);
    const link = container.querySelector('a');
    expect(link?.textContent).toBe('www.example.org');
    expect([
      link?.getAttribute('href'),
      link?.getAttribute('target'),
      link?.getAttribute('rel'),
    ]).toEqual(['http://www.example.org', '_blank', 'noopener noreferrer']);
  });

  it('styles paragraphs: large red 28 px bold, else 15 px in #3c3c43, 8 px apart', () => {
    const { container, rerender } = render(<MarkdownView data="Big" large color="#FF0000" />);
    const big = container.querySelector('p');
    expect([big?.style.fontSize, big?.style.fontWeight, big?.style.color]).toEqual([
      '28px',
      '700',
      'rgb(255, 0, 0)',
    ]);
    rerender(<MarkdownView data={'one\n\ntwo'} />);
    const paragraphs = [...container.querySelectorAll('p')];
    expect(paragraphs.map((p) => [p.textContent, p.style.fontSize, p.style.margin])).toEqual([
      ['one', '15px', '0px 0px 8px'],
      ['two', '15px', '0px 0px 8px'],
    ]);
    expect(paragraphs[0]?.style.color).toBe('rgb(60, 60, 67)');
  });

  it('highlights a python block in the dark box once the highlighter loads', async () => {
    const { container } = render(
      <MarkdownView data={'```python\ndef greet(name):\n    return "hi"\n```'} />,
    );
    const block = container.querySelector('pre');
    expect(block?.style.background).toBe('rgb(30, 30, 30)');
    // Before the chunk is in, the same dark box holds the text unhighlighted.
    expect(block?.textContent).toBe('def greet(name):\n    return "hi"');
    // The chunk holds every language: slow to transform on a busy test machine.
    await loadHighlighter();
    await waitFor(() => {
      expect(container.querySelector('.token.keyword')).not.toBeNull();
    });
    const keyword = container.querySelector<HTMLElement>('.token.keyword');
    expect([keyword?.textContent, keyword?.style.color]).toEqual(['def', 'rgb(86, 156, 214)']);
    expect(container.querySelector<HTMLElement>('.token.string')?.style.color).toBe(
      'rgb(206, 145, 120)',
    );
    // The closing line break is not drawn, and the block is not nested in a second <pre>.
    expect(container.querySelector('pre')?.textContent).toBe('def greet(name):\n    return "hi"');
    expect(container.querySelectorAll('pre')).toHaveLength(1);
  }, 60_000);

  it('draws an untagged block and inline code in the light monospace style', () => {
    const { container } = render(<MarkdownView data={'```\nplain text\n```\n\nuse `x` here'} />);
    const codes = [...container.querySelectorAll('code')];
    expect(
      codes.map((code) => [code.textContent, code.style.fontFamily, code.style.background]),
    ).toEqual([
      ['plain text\n', 'monospace', 'rgba(128, 128, 128, 0.15)'],
      ['x', 'monospace', 'rgba(128, 128, 128, 0.15)'],
    ]);
    expect(container.querySelector('.token')).toBeNull();
  });

  it('shows raw HTML as text and never makes a link of a script URL', () => {
    const marker = vi.fn();
    vi.stubGlobal('mdMarker', marker);
    const { container } = render(
      <MarkdownView
        data={
          '<img src=x onerror="mdMarker()">\n\n[x](javascript:alert(1)) [y](file:///etc/passwd)'
        }
      />,
    );
    expect(container.querySelector('img')).toBeNull();
    expect(container.textContent).toContain('<img src=x onerror="mdMarker()">');
    expect(container.querySelector('a')).toBeNull();
    expect(container.textContent).toContain('x y');
    expect(marker).not.toHaveBeenCalled();
  });

  it('opens an outside link away from the page', () => {
    const open = vi.fn();
    vi.stubGlobal('open', open);
    const { container } = render(<MarkdownView data="[docs](https://example.org/docs)" />);
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    container.querySelector('a')?.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
    expect(open.mock.calls).toEqual([
      ['https://example.org/docs', '_blank', 'noopener,noreferrer'],
    ]);
  });
});

describe('MarkdownView of long or deep text', () => {
  // Runs the animation frames that draw the rest, one frame's worth each.
  function runFrames() {
    for (let i = 0; i < 400; i += 1) {
      act(() => {
        vi.advanceTimersByTime(16);
      });
    }
  }

  it('draws 1 MB of text a frame at a time, the rest behind "Show all", losing nothing', () => {
    vi.useFakeTimers();
    const text = 'word '.repeat(200_000);
    const { container, getByTestId } = render(<MarkdownView data={text} />);
    // The first frame draws one frame's worth, not the whole drawn part.
    expect(container.textContent.length).toBeLessThanOrEqual(CHARACTERS_PER_FRAME);
    runFrames();
    const button = getByTestId('show-all');
    expect(container.textContent.length - button.textContent.length).toBeLessThanOrEqual(
      MAX_DRAWN_TEXT,
    );
    fireEvent.click(button);
    runFrames();
    expect(container.textContent).toBe(text);
    vi.useRealTimers();
  });

  it.each([
    ['20 KB of ">"', '>'.repeat(20_000)],
    ['80 KB of "["', '['.repeat(80_000)],
  ])('shows %s as plain text', (_name, text) => {
    vi.useFakeTimers();
    const { container } = render(<MarkdownView data={text} />);
    runFrames();
    expect(container.querySelector('blockquote')).toBeNull();
    expect(container.textContent).toBe(text);
    vi.useRealTimers();
  });

  it('keeps what a stream drew: only the last block is drawn again', async () => {
    const first = 'First paragraph.\n\nSecond';
    const { container, rerender } = render(<MarkdownView data={first} streaming />);
    const drawn = container.querySelector('p');
    rerender(<MarkdownView data={`${first} grows.\n\nThird`} streaming />);
    await waitFor(() => {
      expect([...container.querySelectorAll('p')].map((p) => p.textContent)).toEqual([
        'First paragraph.',
        'Second grows.',
        'Third',
      ]);
    });
    expect(container.querySelector('p')).toBe(drawn);
  });
});
