import { ChevronDown, ChevronUp, FileText, Hexagon, Snowflake } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { DetailViewProps } from '../desktop/detail-registry';
import { sanitizeArticleHtml } from '../lib/sanitize';
import { openBodyLink } from '../widgets/telepath/body-links';
import { followConcept, type Concept } from './concept-poll';
import { textInput } from './detail-inputs';

const DEFAULT_CONCEPT: Concept = {
  title: 'Personification of AI',
  body: 'Treating artificial intelligence systems as if they are human.',
};

/** An article, an e-mail or an insight: the card that expands, its concept and a reply. */
export default function CardDetail({ props, onClose, onSendReply }: DetailViewProps) {
  const title = textInput(props.title);
  const imageUrl = textInput(props.imageUrl);
  const source = textInput(props.source);
  const footerLabel = textInput(props.footerLabel, 'Article');
  const hash = textInput(props.contentHash);
  const pending = props.conceptPending === true;
  const replies = props.showReplyOption === true;
  const [expanded, setExpanded] = useState(false);
  const [composing, setComposing] = useState(false);
  const [reply, setReply] = useState('');
  const [concept, setConcept] = useState<Concept>({
    title: textInput(props.conceptTitle),
    body: textInput(props.conceptBody),
  });
  const body = useMemo(() => sanitizeArticleHtml(props.body), [props.body]);
  const replyBox = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    if (!pending || hash === '') return;
    return followConcept(hash, setConcept);
  }, [pending, hash]);

  useEffect(() => {
    if (composing) replyBox.current?.focus();
  }, [composing]);

  const blank = reply.trim() === '';
  const send = () => {
    if (blank) return;
    onSendReply?.(reply);
    setComposing(false);
    setReply('');
  };

  return (
    <div className="absolute inset-0 z-[12]" data-testid="card-detail">
      <div className="absolute inset-0" aria-hidden onClick={onClose} />
      <div className="pointer-events-none absolute inset-0 flex items-center justify-center gap-6">
        <div
          className="pointer-events-auto flex w-[650px] cursor-pointer flex-col overflow-hidden rounded-[32px] bg-white p-7 shadow-2xl [transition:height_0.4s_cubic-bezier(0.34,1.56,0.64,1)]"
          style={{ height: expanded ? 650 : 325 }}
          onClick={() => {
            setExpanded((on) => !on);
          }}
        >
          <div className="flex shrink-0 items-start gap-4">
            {imageUrl !== '' && (
              <img src={imageUrl} alt="" className="h-20 w-20 shrink-0 rounded-lg object-cover" />
            )}
            <div className="min-w-0">
              <div className="line-clamp-2 text-[26px] leading-tight font-bold text-ink">
                {title}
              </div>
              <div className="mt-2 flex items-center gap-2 text-[14px] text-grey">
                <span className="rounded-sm bg-[#005DAA] px-1.5 py-0.5 text-[11px] font-bold text-white">
                  {source.slice(0, 3).toUpperCase()}
                </span>
                <span>{source}</span>
              </div>
            </div>
          </div>
          {expanded ? (
            <>
              <div className="mt-5 h-px shrink-0 bg-black/10" />
              <div
                data-testid="card-body"
                className="mt-5 min-h-0 flex-1 overflow-y-auto text-[16px] leading-relaxed whitespace-pre-line text-ink"
                onClick={(event) => {
                  event.stopPropagation();
                  openBodyLink(event);
                }}
                onAuxClick={openBodyLink}
                // Sanitised above: no script, handler, frame or outside style survives.
                dangerouslySetInnerHTML={{ __html: body }}
              />
            </>
          ) : (
            <div className="flex-1" />
          )}
          <div className="mt-4 flex shrink-0 items-center gap-2 text-[14px] text-grey">
            <FileText size={18} aria-hidden />
            <span>{footerLabel}</span>
            <span className="flex-1" />
            {expanded && replies && (
              <button
                type="button"
                className="rounded-full bg-blue px-4 py-1.5 font-semibold text-white"
                onClick={(event) => {
                  event.stopPropagation();
                  setComposing(true);
                }}
              >
                Reply
              </button>
            )}
            {expanded ? <ChevronUp size={20} aria-hidden /> : <ChevronDown size={20} aria-hidden />}
          </div>
        </div>
        <div className="pointer-events-auto flex h-[420px] w-[320px] flex-col rounded-[32px] bg-white p-6 shadow-2xl">
          {composing ? (
            <>
              <div className="text-[20px] font-bold text-ink">Compose Reply</div>
              <textarea
                ref={replyBox}
                aria-label="Reply"
                placeholder="Type your message..."
                value={reply}
                onChange={(event) => {
                  setReply(event.target.value);
                }}
                className="mt-4 min-h-0 flex-1 resize-none rounded-md bg-surface-grey p-3 text-[15px] text-ink outline-none"
              />
              <div className="mt-4 flex justify-end gap-2">
                <button
                  type="button"
                  className="rounded-full px-4 py-1.5 text-grey"
                  onClick={() => {
                    setComposing(false);
                  }}
                >
                  Cancel
                </button>
                <button
                  type="button"
                  disabled={blank}
                  onClick={send}
                  className="rounded-full bg-blue px-4 py-1.5 font-semibold text-white disabled:bg-grey/40"
                >
                  Send
                </button>
              </div>
            </>
          ) : (
            <>
              <div className="text-[22px] font-bold text-ink" data-testid="concept-title">
                {concept.title || DEFAULT_CONCEPT.title}
              </div>
              <div className="mt-3 min-h-0 flex-1 overflow-y-auto text-[15px] leading-relaxed text-grey">
                {concept.body || DEFAULT_CONCEPT.body}
              </div>
              <div className="mt-4 flex items-center gap-2 text-[14px] text-grey">
                <Hexagon size={18} aria-hidden />
                <span className="flex-1">Concept</span>
                <Snowflake size={18} aria-hidden />
              </div>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
