import type { CSSProperties, MouseEvent, ReactNode } from 'react';
import type { Components, ExtraProps } from 'react-markdown';
import { guardLinkClick, isOutsideUrl } from '../../lib/url-policy';
import { LIGHT_CODE } from './code-theme';
import { HighlightedCode } from './HighlightedCode';

const HEADING_FONT = 'Nunito, sans-serif';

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

function withClass(own: string, given: string | undefined): string {
  return given === undefined ? own : `${own} ${given}`;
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
const COMPACT_CODE =
  "rounded-[4px] bg-[rgba(0,0,0,0.1)] px-[3px] py-0 [font-family:'Roboto_Mono',monospace] text-[11.5px]";
const COMPACT_BLOCK =
  "mx-0 mt-0 mb-2 overflow-x-auto rounded-sm border border-[rgba(255,255,255,0.12)] bg-[rgba(0,0,0,0.55)] px-2.5 py-2 [font-family:'Roboto_Mono',monospace] text-[11.5px] text-[#e8e8ea]";
// Headings by level, in the full and the compact look.
const HEADINGS = {
  h1: 'mx-0 mt-4 mb-2 [font-family:Nunito,sans-serif] text-[28px]',
  h2: 'mx-0 mt-4 mb-2 [font-family:Nunito,sans-serif] text-[24px]',
  h3: 'mx-0 mt-4 mb-2 [font-family:Nunito,sans-serif] text-[20px]',
  compact: 'mx-0 mt-2 mb-1.5 [font-family:Nunito,sans-serif] text-[13px]',
} as const;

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
  // A colour the caller gives comes with its data; the rest is the theme's.
  const given = color === undefined ? undefined : { color };
  const heading = (level: 'h1' | 'h2' | 'h3') =>
    `${compact ? HEADINGS.compact : HEADINGS[level]} ${given !== undefined || compact ? '' : 'text-ink'}`;
  const list = `${compact ? 'mx-0 mt-0 mb-2 pl-[18px]' : 'mx-0 my-2 pl-6'} ${
    given !== undefined || compact ? '' : 'text-[#3c3c43]'
  }`;
  const link = `underline ${compact ? 'text-[#8ab8ff]' : 'text-blue'}`;
  return {
    p: (props) => <p {...domProps(props)} style={paragraph} />,
    a: ({ href, children }) =>
      // A link of another scheme (or one the URL transform emptied) draws as text.
      isOutsideUrl(href) ? (
        <a
          href={href}
          target="_blank"
          rel="noopener noreferrer"
          className={link}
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
    h1: (props) => <h1 {...domProps(props)} className={heading('h1')} style={given} />,
    h2: (props) => <h2 {...domProps(props)} className={heading('h2')} style={given} />,
    h3: (props) => <h3 {...domProps(props)} className={heading('h3')} style={given} />,
    // A task list keeps the class names its syntax gives it.
    ul: (props) => (
      <ul {...domProps(props)} className={withClass(list, props.className)} style={given} />
    ),
    ol: (props) => (
      <ol {...domProps(props)} className={withClass(list, props.className)} style={given} />
    ),
    li: (props) => <li {...domProps(props)} className={withClass('mb-1', props.className)} />,
    table: (props) => (
      <div style={{ overflowX: 'auto', margin: '16px 0' }}>
        <table
          {...domProps(props)}
          className={`w-full border-collapse ${given !== undefined ? '' : 'text-ink'}`}
          style={given}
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
    // A cell's own style is the column's alignment.
    td: (props) => <td {...props} className="border-b border-[rgba(128,128,128,0.1)] p-2" />,
    blockquote: (props) => (
      <blockquote
        {...props}
        className="mx-0 my-3 border-l-4 border-blue pl-3 text-[rgba(128,128,128,0.8)]"
      />
    ),
    pre: ({ node, children, ...props }) =>
      compact ? (
        <pre {...props} className={COMPACT_BLOCK}>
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
        return (
          <code className={language === undefined ? COMPACT_CODE : undefined}>{children}</code>
        );
      }
      if (language !== undefined) {
        return <HighlightedCode language={language} code={text.replace(/\n$/, '')} />;
      }
      return <code style={LIGHT_CODE}>{children}</code>;
    },
  };
}
