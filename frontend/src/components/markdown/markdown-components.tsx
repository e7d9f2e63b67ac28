import type { CSSProperties, MouseEvent, ReactNode } from 'react';
import type { Components, ExtraProps } from 'react-markdown';
import { guardLinkClick, isOutsideUrl } from '../../lib/url-policy';
import { LIGHT_CODE } from './code-theme';
import { HighlightedCode } from './HighlightedCode';

const HEADING_FONT = 'Nunito, sans-serif';
const HEADING_SIZES = { h1: 28, h2: 24, h3: 20 } as const;

function classNames(value: unknown): string | undefined {
  return Array.isArray(value) ? value.join(' ') : undefined;
}

function languageOf(className: unknown): string | undefined {
  if (typeof className !== 'string') {
    return undefined;
  }
  return /(?:^|\s)language-(\S+)/.exec(className)?.[1];
}

// A fenced block's <pre> holds one <code>; when that names a language the
// code draws its own dark block, so the <pre> adds nothing around it.
function preHoldsTaggedCode(node: ExtraProps['node']): boolean {
  const first = node?.children[0];
  return first?.type === 'element' && first.tagName === 'code'
    ? languageOf(classNames(first.properties.className)) !== undefined
    : false;
}

// react-markdown hands each element its syntax-tree node too; the DOM must not get it.
function domProps<P extends ExtraProps>(props: P): Omit<P, 'node'> {
  const copy = { ...props };
  delete copy.node;
  return copy;
}

// A code element's text: react-markdown gives it as one string, or pieces of one.
function textOf(children: ReactNode): string {
  if (typeof children === 'string' || typeof children === 'number') {
    return String(children);
  }
  return Array.isArray(children) ? children.map((child: ReactNode) => textOf(child)).join('') : '';
}

function openOutside(event: MouseEvent<HTMLAnchorElement>, href: string): void {
  // The desktop page never navigates, whichever button: the link goes to the system's browser.
  guardLinkClick(event, href);
}

// The compact look (a narrow side panel): small headings and code, links in light blue.
const COMPACT_HEADING_PX = 13;
const COMPACT_CODE: CSSProperties = {
  fontFamily: "'Roboto Mono', monospace",
  fontSize: 11.5,
  background: 'rgba(0,0,0,0.1)',
  borderRadius: 4,
  padding: '0 3px',
};
const COMPACT_BLOCK: CSSProperties = {
  background: 'rgba(0,0,0,0.55)',
  border: '1px solid rgba(255,255,255,0.12)',
  borderRadius: 8,
  overflowX: 'auto',
  padding: '8px 10px',
  margin: '0 0 8px 0',
  color: '#e8e8ea',
  fontFamily: "'Roboto Mono', monospace",
  fontSize: 11.5,
};

/** The look of a paragraph of Markdown text, large or not, in `color` when given. */
export function paragraphStyle(
  large: boolean,
  color: string | undefined,
  compact = false,
): CSSProperties {
  if (compact) {
    return { color: color ?? 'inherit', fontSize: 13, lineHeight: 1.5, margin: '0 0 8px 0' };
  }
  return {
    fontFamily: large ? HEADING_FONT : 'Nunito Sans, sans-serif',
    color: color ?? (large ? '#1d1d1f' : '#3c3c43'),
    fontSize: large ? 28 : 15,
    fontWeight: large ? 700 : 400,
    lineHeight: 1.5,
    margin: '0 0 8px 0',
  };
}

/**
 * The element styles of Markdown text, large or not, in `color` when given; `compact` is the
 * narrow panel's look (paragraphs 8 px apart, 13 px headings, 11.5 px code, light-blue links).
 */
export function markdownComponents(
  large: boolean,
  color: string | undefined,
  compact = false,
): Components {
  const paragraph = paragraphStyle(large, color, compact);
  const heading = (size: number): CSSProperties => ({
    color: color ?? (compact ? 'inherit' : '#1d1d1f'),
    margin: compact ? '8px 0 6px 0' : '16px 0 8px 0',
    fontSize: compact ? COMPACT_HEADING_PX : size,
    fontFamily: HEADING_FONT,
  });
  const list: CSSProperties = {
    color: color ?? (compact ? 'inherit' : '#3c3c43'),
    paddingLeft: compact ? 18 : 24,
    margin: compact ? '0 0 8px 0' : '8px 0',
  };
  const linkColor = compact ? '#8ab8ff' : '#007aff';
  return {
    p: (props) => <p {...domProps(props)} style={paragraph} />,
    a: ({ href, children }) =>
      // A link of another scheme (or one the URL transform emptied) draws as text.
      isOutsideUrl(href) ? (
        <a
          href={href}
          target="_blank"
          rel="noopener noreferrer"
          style={{ color: linkColor, textDecoration: 'underline' }}
          onClick={(event) => {
            openOutside(event, href);
          }}
          onAuxClick={(event) => {
            openOutside(event, href);
          }}
        >
          {children}
        </a>
      ) : (
        <span>{children}</span>
      ),
    h1: (props) => <h1 {...domProps(props)} style={heading(HEADING_SIZES.h1)} />,
    h2: (props) => <h2 {...domProps(props)} style={heading(HEADING_SIZES.h2)} />,
    h3: (props) => <h3 {...domProps(props)} style={heading(HEADING_SIZES.h3)} />,
    ul: (props) => <ul {...domProps(props)} style={list} />,
    ol: (props) => <ol {...domProps(props)} style={list} />,
    li: (props) => <li {...domProps(props)} style={{ marginBottom: 4 }} />,
    table: (props) => (
      <div style={{ overflowX: 'auto', margin: '16px 0' }}>
        <table
          {...domProps(props)}
          style={{ borderCollapse: 'collapse', width: '100%', color: color ?? '#1d1d1f' }}
        />
      </div>
    ),
    th: (props) => (
      <th
        {...domProps(props)}
        style={{
          borderBottom: '2px solid rgba(128,128,128,0.2)',
          padding: 8,
          textAlign: 'left',
          fontWeight: 'bold',
        }}
      />
    ),
    td: (props) => (
      <td
        {...props}
        style={{ ...props.style, borderBottom: '1px solid rgba(128,128,128,0.1)', padding: 8 }}
      />
    ),
    blockquote: (props) => (
      <blockquote
        {...props}
        style={{
          borderLeft: '4px solid #007aff',
          margin: '12px 0',
          paddingLeft: 12,
          color: 'rgba(128,128,128,0.8)',
        }}
      />
    ),
    pre: ({ node, children, ...props }) =>
      compact ? (
        <pre {...props} style={COMPACT_BLOCK}>
          {children}
        </pre>
      ) : preHoldsTaggedCode(node) ? (
        <>{children}</>
      ) : (
        <pre {...props}>{children}</pre>
      ),
    code: ({ className, children }) => {
      const language = languageOf(className);
      const text = textOf(children);
      if (compact) {
        // Inside a block the block draws the background; inline code has its own.
        return <code style={language === undefined ? COMPACT_CODE : undefined}>{children}</code>;
      }
      if (language !== undefined) {
        return <HighlightedCode language={language} code={text.replace(/\n$/, '')} />;
      }
      return <code style={LIGHT_CODE}>{children}</code>;
    },
  };
}
