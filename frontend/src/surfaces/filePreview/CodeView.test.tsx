import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { CHUNKED_ABOVE_CHARS } from './code-chunks';
import { CodeView } from './CodeView';

afterEach(cleanup);

const HIGHLIGHTER_MS = 15_000;

const source = (lines: number) =>
  Array.from({ length: lines }, (_, i) => `const value${i} = ${i}; // line ${i}`).join('\n');

describe('CodeView', () => {
  it('draws a small text in one piece, highlighted whole', async () => {
    const text = source(20);
    render(<CodeView text={text} language="typescript" wrap={false} />);
    const code = screen.getByTestId('preview-code').querySelector('code');
    // The highlighter is its own chunk, loaded on first use: seconds on a loaded machine.
    await waitFor(
      () => {
        expect(code?.querySelector('.hljs-keyword')).not.toBeNull();
      },
      { timeout: HIGHLIGHTER_MS },
    );
    expect(code?.textContent).toBe(text);
    expect(code?.querySelectorAll('[style]')).toHaveLength(0);
  });

  it('draws a large text in blocks of lines, the whole text kept and each block highlighted', async () => {
    const text = source(3_000);
    expect(text.length).toBeGreaterThan(CHUNKED_ABOVE_CHARS);
    render(<CodeView text={text} language="typescript" wrap={false} />);
    const code = screen.getByTestId('preview-code').querySelector('code');
    const blocks = [...(code?.children ?? [])];
    expect(blocks).toHaveLength(15);
    expect(blocks[0]?.getAttribute('style')).toContain('4000px');
    expect(code?.textContent).toBe(text);
    // Without a way to tell what is in view (as here), every block highlights at once.
    await waitFor(
      () => {
        expect(blocks.every((block) => block.querySelector('.hljs-keyword') !== null)).toBe(true);
      },
      { timeout: HIGHLIGHTER_MS },
    );
    expect(code?.textContent).toBe(text);
  });

  it('leaves a large plain text as text', () => {
    const text = 'x'.repeat(CHUNKED_ABOVE_CHARS + 1);
    render(<CodeView text={text} language="plaintext" wrap={false} />);
    expect(screen.getByTestId('preview-code').textContent).toBe(text);
  });
});
