import { useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { CHUNKED_ABOVE_CHARS, chunkLines, type TextChunk } from './code-chunks';
import { loadHighlighter } from './highlight';
import './code-colours.css';

interface CodeViewProps {
  text: string;
  /** A highlight.js language; "plaintext" draws the text as it is. */
  language: string;
  wrap: boolean;
}

/** Height of one line of the code panel (its `leading-5`), for a block not yet drawn. */
const LINE_HEIGHT_PX = 20;

/** How far outside the panel a block starts highlighting, so scrolling meets coloured text. */
const HIGHLIGHT_AHEAD = '1200px';

/** highlight.js's markup of `text`, or null until it is ready (or when there is none). */
function useHighlighted(text: string, language: string, wanted: boolean): string | null {
  const [html, setHtml] = useState<{ text: string; language: string; html: string } | null>(null);
  useEffect(() => {
    if (!wanted) return;
    let live = true;
    loadHighlighter()
      .then((hljs) => {
        if (!live || !hljs.getLanguage(language)) return;
        const value = hljs.highlight(text, { language, ignoreIllegals: true }).value;
        setHtml({ text, language, html: value });
      })
      .catch((error: unknown) => {
        // Unhighlighted text is still the whole file.
        console.error('[FilePreview] highlighting failed', error);
      });
    return () => {
      live = false;
    };
  }, [wanted, text, language]);
  return wanted && html?.text === text && html.language === language ? html.html : null;
}

function CodeText({ text, html }: { text: string; html: string | null }) {
  return html === null ? (
    <>{text}</>
  ) : (
    // highlight.js escapes the text it is given; its only markup is its own spans.
    <span dangerouslySetInnerHTML={{ __html: html }} />
  );
}

/** Whether the element is near the panel's view; true at once where nothing can tell. */
function useNearView(element: RefObject<HTMLElement | null>): boolean {
  const [near, setNear] = useState(typeof IntersectionObserver === 'undefined');
  useEffect(() => {
    const node = element.current;
    if (near || node === null) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setNear(true);
      },
      { rootMargin: HIGHLIGHT_AHEAD },
    );
    observer.observe(node);
    return () => {
      observer.disconnect();
    };
  }, [element, near]);
  return near;
}

/**
 * One block of a large text: the engine skips its layout while it is off screen, and it is
 * highlighted once it comes near.
 */
function CodeChunk({
  chunk,
  language,
  wanted,
}: {
  chunk: TextChunk;
  language: string;
  wanted: boolean;
}) {
  const box = useRef<HTMLDivElement>(null);
  const near = useNearView(box);
  const html = useHighlighted(chunk.text, language, wanted && near);
  return (
    <div
      ref={box}
      className="[content-visibility:auto]"
      style={{ containIntrinsicSize: `auto ${chunk.lines * LINE_HEIGHT_PX}px` }}
    >
      <CodeText text={chunk.text} html={html} />
    </div>
  );
}

/**
 * Read-only text, highlighted unless word wrap is on or the language is unknown. A large text
 * is drawn in blocks of lines, each highlighted on its own as it nears the view.
 */
export function CodeView({ text, language, wrap }: CodeViewProps) {
  const wanted = !wrap && language !== 'plaintext';
  const chunks = useMemo(
    () => (text.length > CHUNKED_ABOVE_CHARS ? chunkLines(text) : null),
    [text],
  );
  const whole = useHighlighted(text, language, wanted && chunks === null);
  const layout = wrap ? 'whitespace-pre-wrap break-words' : 'whitespace-pre';
  return (
    <div className="h-full overflow-auto bg-surface-grey" data-testid="preview-code">
      <pre className={`preview-code m-0 p-4 font-mono text-[14px] leading-5 text-ink ${layout}`}>
        <code>
          {chunks === null ? (
            <CodeText text={text} html={whole} />
          ) : (
            chunks.map((chunk, index) => (
              // The blocks of one text never move: the index is their identity.
              <CodeChunk key={index} chunk={chunk} language={language} wanted={wanted} />
            ))
          )}
        </code>
      </pre>
    </div>
  );
}
