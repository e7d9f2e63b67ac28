import { ChevronDown, ChevronUp, FileText, Reply, Send } from 'lucide-react';
import { type MouseEvent, useMemo, useState } from 'react';
import { sanitizeArticleHtml } from '../../lib/sanitize';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { clampLines } from '../../ui/text-styles';
import { openBodyLink } from './body-links';
import { SAMPLE_ARTICLE } from './sample-article';

const CARD_WIDTH = 650; // px
const COLLAPSED_HEIGHT = 325; // px
const EXPANDED_HEIGHT = 650; // px
const ROW_HEIGHT = 750; // px
const PANEL_WIDTH = 320; // px
const PANEL_HEIGHT = 420; // px
const BLUE = '#005DAA';
// A slight overshoot, so the card settles into its new height.
const RESIZE_TRANSITION = 'height 400ms cubic-bezier(0.175, 0.885, 0.32, 1.275)';
const PANEL_TRANSITION = 'opacity 300ms ease, transform 300ms ease';

const DEFAULT_CONCEPT_TITLE = 'Personification of AI';
const DEFAULT_CONCEPT_BODY = 'Treating artificial intelligence systems as if they are human.';

interface Article {
  title: string;
  imageUrl: string;
  source: string;
  body: string;
}

const textOf = (value: unknown) => (typeof value === 'string' ? value : '');

/** The node's article; the built-in news item when it names none of the four parts. */
function articleOf(node: Record<string, unknown>): Article {
  const given = {
    title: textOf(node.title),
    imageUrl: textOf(node.imageUrl),
    source: textOf(node.source),
    body: textOf(node.body),
  };
  return Object.values(given).every((part) => part === '') ? SAMPLE_ARTICLE : given;
}

const stop = (event: MouseEvent) => {
  event.stopPropagation();
};

function SourceLine({ source }: { source: string }) {
  if (source === '') {
    return null;
  }
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 8, marginTop: 8, minWidth: 0 }}>
      <span
        data-testid="source-badge"
        style={{
          fontSize: 12,
          fontWeight: 700,
          color: '#FFFFFF',
          background: BLUE,
          padding: '4px 8px',
          borderRadius: 6,
          flexShrink: 0,
        }}
      >
        {source.slice(0, 3).toUpperCase()}
      </span>
      <span
        style={{
          fontSize: 15,
          color: 'grey',
          whiteSpace: 'nowrap',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
        }}
      >
        {source}
      </span>
    </div>
  );
}

interface ComposerProps {
  text: string;
  onText: (text: string) => void;
  onCancel: () => void;
  onSend: () => void;
}

function Composer({ text, onText, onCancel, onSend }: ComposerProps) {
  return (
    <div
      data-testid="reply-composer"
      style={{
        width: PANEL_WIDTH,
        height: PANEL_HEIGHT,
        boxSizing: 'border-box',
        background: '#FFFFFF',
        borderRadius: 24,
        boxShadow: '0 10px 30px rgba(59,130,246,0.15)',
        border: '1px solid rgba(59,130,246,0.2)',
        padding: 24,
        display: 'flex',
        flexDirection: 'column',
        gap: 16,
      }}
    >
      <div style={{ fontSize: 20, fontWeight: 700 }}>Compose Reply</div>
      <textarea
        // The composer opens on the user's click, to be typed into at once.
        autoFocus
        value={text}
        placeholder="Type your message..."
        onChange={(event) => {
          onText(event.target.value);
        }}
        style={{ flex: 1, border: 'none', outline: 'none', resize: 'none', fontSize: 15 }}
      />
      <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 12 }}>
        <button
          type="button"
          onClick={onCancel}
          style={{
            border: 'none',
            background: 'transparent',
            color: 'grey',
            fontWeight: 600,
            padding: '10px 16px',
            borderRadius: 12,
            cursor: 'pointer',
          }}
        >
          Cancel
        </button>
        <button
          type="button"
          onClick={onSend}
          className="bg-[#005DAA] hover:bg-[#004A88]"
          style={{
            border: 'none',
            color: '#FFFFFF',
            fontWeight: 600,
            padding: '10px 16px',
            borderRadius: 12,
            display: 'flex',
            alignItems: 'center',
            gap: 8,
            cursor: 'pointer',
          }}
        >
          <Send size={16} aria-hidden="true" />
          Send
        </button>
      </div>
    </div>
  );
}

function ConceptCard({ title, body }: { title: string; body: string }) {
  return (
    <div
      data-testid="concept-card"
      style={{
        width: PANEL_WIDTH,
        height: PANEL_HEIGHT,
        background: '#FFFFFF',
        borderRadius: 24,
        boxShadow: '0 10px 20px rgba(0,0,0,0.05)',
        overflow: 'hidden',
        display: 'flex',
        flexDirection: 'column',
      }}
    >
      <div style={{ padding: 24, flex: 1, minHeight: 0 }}>
        <div style={{ fontSize: 20, fontWeight: 700, ...clampLines(2) }}>
          {title || DEFAULT_CONCEPT_TITLE}
        </div>
        <div style={{ fontSize: 16, color: 'grey', lineHeight: 1.4, marginTop: 12 }}>
          {body || DEFAULT_CONCEPT_BODY}
        </div>
      </div>
      <div
        style={{
          background: '#F9F9F9',
          padding: '16px 24px',
          display: 'flex',
          alignItems: 'center',
          gap: 8,
        }}
      >
        <span style={{ width: 16, height: 16, borderRadius: '50%', background: '#FF9500' }} />
        <span style={{ fontSize: 14, color: 'grey', fontWeight: 600 }}>Concept</span>
      </div>
    </div>
  );
}

/**
 * One article in a reading view: a card that a click expands (header, cleaned
 * body, footer with an optional reply) and, while expanded, a side panel with
 * the reply composer or the concept card. Starts collapsed; every new node
 * starts it afresh.
 */
export function TelepathDetail({ node }: RegisteredNodeProps) {
  const [drawn, setDrawn] = useState(node);
  const [expanded, setExpanded] = useState(false);
  const [composing, setComposing] = useState(false);
  const [reply, setReply] = useState('');
  if (drawn !== node) {
    // A new draw: the reading state belongs to the article that was shown before.
    setDrawn(node);
    setExpanded(false);
    setComposing(false);
    setReply('');
  }

  const article = articleOf(node);
  const cleanBody = useMemo(() => sanitizeArticleHtml(article.body), [article.body]);
  const conceptTitle = textOf(node.conceptTitle);
  const conceptBody = textOf(node.conceptBody);
  const footerLabel = textOf(node.footerLabel) || 'Article';
  const canReply = node.showReplyOption === true;
  const onClose = typeof node.onClose === 'function' ? (node.onClose as () => void) : undefined;
  const onSendReply =
    typeof node.onSendReply === 'function'
      ? (node.onSendReply as (text: string) => void)
      : undefined;

  const send = () => {
    onSendReply?.(reply);
    setComposing(false);
    setReply('');
  };

  let panel = null;
  if (composing) {
    panel = (
      <Composer
        text={reply}
        onText={setReply}
        onCancel={() => {
          setComposing(false);
        }}
        onSend={send}
      />
    );
  } else if (conceptTitle !== '' || conceptBody !== '') {
    panel = <ConceptCard title={conceptTitle} body={conceptBody} />;
  }

  return (
    <div
      data-testid="telepath-detail"
      onClick={() => onClose?.()}
      style={{
        position: 'relative',
        width: '100%',
        height: '100%',
        boxSizing: 'border-box',
        padding: 32,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        background: 'transparent',
      }}
    >
      <div
        style={{
          display: 'flex',
          flexDirection: 'row',
          gap: 24,
          height: ROW_HEIGHT,
          maxWidth: 1000,
          alignItems: 'center',
        }}
      >
        <div
          data-testid="article-card"
          data-expanded={expanded}
          onClick={(event) => {
            event.stopPropagation();
            setExpanded((open) => !open);
          }}
          style={{
            width: CARD_WIDTH,
            height: expanded ? EXPANDED_HEIGHT : COLLAPSED_HEIGHT,
            flexShrink: 0,
            background: '#FFFFFF',
            borderRadius: 24,
            boxShadow: '0 10px 30px rgba(0,0,0,0.1)',
            transition: RESIZE_TRANSITION,
            overflow: 'hidden',
            display: 'flex',
            flexDirection: 'column',
            cursor: 'pointer',
          }}
        >
          <div style={{ padding: 28, display: 'flex', alignItems: 'center', flexShrink: 0 }}>
            {article.imageUrl !== '' && (
              <img
                src={article.imageUrl}
                alt=""
                draggable={false}
                style={{
                  width: 80,
                  height: 80,
                  borderRadius: 16,
                  objectFit: 'cover',
                  marginRight: 20,
                  flexShrink: 0,
                }}
              />
            )}
            <div style={{ minWidth: 0 }}>
              <div
                data-testid="article-title"
                style={{
                  fontSize: 26,
                  fontWeight: 700,
                  color: '#000000',
                  lineHeight: 1.1,
                  ...clampLines(2),
                }}
              >
                {article.title}
              </div>
              <SourceLine source={article.source} />
            </div>
          </div>
          {expanded ? (
            <>
              <div style={{ height: 1, background: '#EEEEEE', flexShrink: 0 }} />
              <div
                data-testid="article-body"
                // Its layout and paint stay in the reader: a fixed position in the article's
                // style attributes never covers the desktop.
                className="isolate [contain:layout_paint]"
                onClick={(event) => {
                  event.stopPropagation();
                  openBodyLink(event);
                }}
                onAuxClick={(event) => {
                  event.stopPropagation();
                  openBodyLink(event);
                }}
                style={{
                  marginTop: 24,
                  padding: '0 28px',
                  flex: 1,
                  minHeight: 0,
                  overflowY: 'auto',
                  fontSize: 16,
                  lineHeight: 1.625,
                  cursor: 'auto',
                }}
                // Cleaned by the one cleaner: no script, handlers, script URLs, frames or forms.
                dangerouslySetInnerHTML={{ __html: cleanBody }}
              />
            </>
          ) : (
            <div style={{ flex: 1 }} />
          )}
          <div
            data-testid="article-footer"
            onClick={stop}
            style={{
              padding: '20px 28px',
              display: 'flex',
              alignItems: 'center',
              gap: 8,
              flexShrink: 0,
              cursor: 'auto',
            }}
          >
            <FileText size={20} color="#007AFF" aria-hidden="true" />
            <span style={{ fontSize: 15, color: 'grey', fontWeight: 600 }}>{footerLabel}</span>
            <span style={{ flex: 1 }} />
            {expanded && canReply && (
              <button
                type="button"
                onClick={() => {
                  setComposing(true);
                }}
                className="bg-[#007AFF]/10 hover:bg-[#007AFF]/20"
                style={{
                  border: 'none',
                  borderRadius: 12,
                  padding: '8px 14px',
                  color: '#007AFF',
                  fontWeight: 700,
                  display: 'flex',
                  alignItems: 'center',
                  gap: 6,
                  cursor: 'pointer',
                }}
              >
                <Reply size={20} aria-hidden="true" />
                Reply
              </button>
            )}
            {expanded ? (
              <ChevronUp data-testid="chevron-up" size={24} color="grey" aria-hidden="true" />
            ) : (
              <ChevronDown data-testid="chevron-down" size={24} color="grey" aria-hidden="true" />
            )}
          </div>
        </div>
        <div
          data-testid="side-panel"
          data-shown={expanded}
          onClick={stop}
          style={{
            width: PANEL_WIDTH,
            flexShrink: 0,
            opacity: expanded ? 1 : 0,
            transform: expanded ? 'translateY(0)' : 'translateY(16px)',
            pointerEvents: expanded ? 'auto' : 'none',
            transition: PANEL_TRANSITION,
          }}
        >
          {panel}
        </div>
      </div>
    </div>
  );
}
