import { ChevronDown, ChevronUp, FileText, Reply, Send } from 'lucide-react';
import { type MouseEvent, useMemo, useState } from 'react';
import { sanitizeArticleHtml } from '../../lib/sanitize';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { openBodyLink } from './body-links';
import { SAMPLE_ARTICLE } from './sample-article';

// The article card's animated height, closed and open; a slight overshoot lets it settle.
const COLLAPSED_HEIGHT = 325; // px
const EXPANDED_HEIGHT = 650; // px
const CARD_LOOK =
  'flex w-[650px] shrink-0 cursor-pointer flex-col overflow-hidden rounded-xl bg-white shadow-[0_10px_30px_rgba(0,0,0,0.1)] [transition:height_400ms_cubic-bezier(0.175,0.885,0.32,1.275)]';
// The side panel (320 × 420 px) fades and rises in beside the open card.
const PANEL_BOX = 'h-[420px] w-80 rounded-xl bg-white';
const CLAMP_2 = 'line-clamp-2 text-ellipsis';
const GREY_LABEL = 'font-semibold text-[grey]';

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
    <div className="mt-2 flex min-w-0 items-center gap-2">
      <span
        data-testid="source-badge"
        className="shrink-0 rounded-[6px] bg-[#005DAA] px-2 py-1 text-[12px] font-bold text-white"
      >
        {source.slice(0, 3).toUpperCase()}
      </span>
      <span className="truncate text-[15px] text-[grey]">{source}</span>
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
      className={`${PANEL_BOX} flex flex-col gap-4 border border-[rgba(59,130,246,0.2)] p-6 shadow-[0_10px_30px_rgba(59,130,246,0.15)]`}
    >
      <div className="text-[20px] font-bold">Compose Reply</div>
      <textarea
        // The composer opens on the user's click, to be typed into at once.
        autoFocus
        value={text}
        placeholder="Type your message..."
        onChange={(event) => {
          onText(event.target.value);
        }}
        className="flex-1 resize-none border-none text-[15px] outline-none"
      />
      <div className="flex justify-end gap-3">
        <button
          type="button"
          onClick={onCancel}
          className={`cursor-pointer rounded-md border-none bg-transparent px-4 py-2.5 ${GREY_LABEL}`}
        >
          Cancel
        </button>
        <button
          type="button"
          onClick={onSend}
          className="flex cursor-pointer items-center gap-2 rounded-md border-none bg-[#005DAA] px-4 py-2.5 font-semibold text-white hover:bg-[#004A88]"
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
      className={`${PANEL_BOX} flex flex-col overflow-hidden shadow-[0_10px_20px_rgba(0,0,0,0.05)]`}
    >
      <div className="min-h-0 flex-1 p-6">
        <div className={`text-[20px] font-bold ${CLAMP_2}`}>{title || DEFAULT_CONCEPT_TITLE}</div>
        <div className="mt-3 text-[16px] leading-[1.4] text-[grey]">
          {body || DEFAULT_CONCEPT_BODY}
        </div>
      </div>
      <div className="flex items-center gap-2 bg-[#F9F9F9] px-6 py-4">
        <span className="h-4 w-4 rounded-full bg-orange" />
        <span className={`text-[14px] ${GREY_LABEL}`}>Concept</span>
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
      className="relative flex h-full w-full items-center justify-center bg-transparent p-8"
    >
      <div className="flex h-[750px] max-w-[1000px] flex-row items-center gap-6">
        <div
          data-testid="article-card"
          data-expanded={expanded}
          onClick={(event) => {
            event.stopPropagation();
            setExpanded((open) => !open);
          }}
          className={CARD_LOOK}
          // The height is the state being animated, so it stays beside the state that sets it.
          style={{ height: expanded ? EXPANDED_HEIGHT : COLLAPSED_HEIGHT }}
        >
          <div className="flex shrink-0 items-center p-7">
            {article.imageUrl !== '' && (
              <img
                src={article.imageUrl}
                alt=""
                draggable={false}
                className="mr-5 h-20 w-20 shrink-0 rounded-lg object-cover"
              />
            )}
            <div className="min-w-0">
              <div
                data-testid="article-title"
                className={`text-[26px] leading-[1.1] font-bold text-black ${CLAMP_2}`}
              >
                {article.title}
              </div>
              <SourceLine source={article.source} />
            </div>
          </div>
          {expanded ? (
            <>
              <div className="h-px shrink-0 bg-[#EEEEEE]" />
              <div
                data-testid="article-body"
                // Its layout and paint stay in the reader: a fixed position in the article's
                // style attributes never covers the desktop.
                className="isolate mt-6 min-h-0 flex-1 cursor-auto overflow-y-auto px-7 text-[16px] leading-[1.625] [contain:layout_paint]"
                onClick={(event) => {
                  event.stopPropagation();
                  openBodyLink(event);
                }}
                onAuxClick={(event) => {
                  event.stopPropagation();
                  openBodyLink(event);
                }}
                // Cleaned by the one cleaner: no script, handlers, script URLs, frames or forms.
                dangerouslySetInnerHTML={{ __html: cleanBody }}
              />
            </>
          ) : (
            <div className="flex-1" />
          )}
          <div
            data-testid="article-footer"
            onClick={stop}
            className="flex shrink-0 cursor-auto items-center gap-2 px-7 py-5"
          >
            <FileText size={20} color="#007AFF" aria-hidden="true" />
            <span className={`text-[15px] ${GREY_LABEL}`}>{footerLabel}</span>
            <span className="flex-1" />
            {expanded && canReply && (
              <button
                type="button"
                onClick={() => {
                  setComposing(true);
                }}
                className="flex cursor-pointer items-center gap-1.5 rounded-md border-none bg-[#007AFF]/10 px-3.5 py-2 font-bold text-blue hover:bg-[#007AFF]/20"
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
          className="w-80 shrink-0 [transition:opacity_300ms_ease,transform_300ms_ease]"
          // The fade and rise being animated stay beside the state that drives them.
          style={{
            opacity: expanded ? 1 : 0,
            transform: expanded ? 'translateY(0)' : 'translateY(16px)',
            pointerEvents: expanded ? 'auto' : 'none',
          }}
        >
          {panel}
        </div>
      </div>
    </div>
  );
}
