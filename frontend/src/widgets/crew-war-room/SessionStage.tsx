import { useEffect, useRef } from 'react';
import { MarkdownView } from '../../components/markdown/MarkdownView';
import type { CrewMember } from './crew-model';
import type { SessionView } from './crew-session';
import { FeedRow } from './FeedRow';

const BUSY_STATUSES = new Set(['working', 'thinking']);

function CrewColumn({
  crew,
  statuses,
}: {
  crew: readonly CrewMember[];
  statuses: SessionView['statuses'];
}) {
  return (
    <div className="flex w-[210px] shrink-0 flex-col gap-2 overflow-y-auto border-r border-[#E5E5EA] p-3">
      <div className="text-xs font-bold text-grey">The crew</div>
      {crew.map((member, index) => {
        const status = statuses.get(member.name) ?? 'idle';
        const busy = BUSY_STATUSES.has(status);
        return (
          <div
            // The crew does not change while its session runs.
            key={index}
            data-testid="crew-row"
            data-name={member.name}
            data-busy={busy}
            className={`flex items-center gap-2 rounded-md border p-2 ${
              busy
                ? 'border-indigo bg-indigo/10 shadow-[0_0_10px_rgba(88,86,214,0.45)]'
                : 'border-transparent'
            }`}
          >
            <span className="text-lg" aria-hidden="true">
              {member.icon}
            </span>
            <div className="min-w-0">
              <div className="truncate text-xs font-semibold text-ink">{member.role}</div>
              <div
                data-testid="crew-status"
                className={`text-[11px] ${busy ? 'text-indigo' : 'text-grey'}`}
              >
                {status}
              </div>
            </div>
          </div>
        );
      })}
    </div>
  );
}

/** The third stage: who is at work, and what the crew said and did. */
export function SessionStage({ crew, view }: { crew: readonly CrewMember[]; view: SessionView }) {
  const feedRef = useRef<HTMLDivElement>(null);
  const { feed, deliverable, ended } = view;

  const scrollFrame = useRef(0);

  // Many changes in one frame make one smooth scroll, in the next frame: reading the feed's
  // height after every change would lay the page out again each time.
  useEffect(() => {
    if (scrollFrame.current !== 0) return;
    scrollFrame.current = requestAnimationFrame(() => {
      scrollFrame.current = 0;
      const box = feedRef.current;
      if (box && typeof box.scrollTo === 'function') {
        box.scrollTo({ top: box.scrollHeight, behavior: 'smooth' });
      }
    });
  }, [feed, deliverable]);
  useEffect(
    () => () => {
      cancelAnimationFrame(scrollFrame.current);
    },
    [],
  );

  return (
    <div className="flex min-h-0 flex-1">
      <CrewColumn crew={crew} statuses={view.statuses} />
      <div ref={feedRef} data-testid="crew-feed" className="min-w-0 flex-1 overflow-y-auto p-4">
        {feed.length === 0 && (
          <div className="pt-16 text-center text-sm text-grey">The crew is convening…</div>
        )}
        {feed.map((entry) => (
          <FeedRow key={entry.id} entry={entry} />
        ))}
        {deliverable !== '' && (
          <div
            data-testid="crew-deliverable"
            className="rounded-md border border-[#34C759] bg-[#F0FBF3] p-4"
          >
            <div className="mb-2 text-xs font-bold tracking-wider text-[#1E7B34]">DELIVERABLE</div>
            <MarkdownView data={deliverable} />
          </div>
        )}
        {ended && deliverable === '' && (
          <div className="text-center text-sm text-grey">Session ended.</div>
        )}
      </div>
    </div>
  );
}
