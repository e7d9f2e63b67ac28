import { Wrench } from 'lucide-react';
import { memo } from 'react';
import { DEFAULT_ICON } from './crew-model';
import type { CrewFeedEntry } from './crew-session';

// Whole class names, so the style sheet has them; any other kind is grey.
const BADGE_CLASSES: Record<string, string> = {
  brainstorm: 'bg-[#7c5cd0]',
  plan: 'bg-[#FF9F0A]',
  execute: 'bg-[#0A84FF]',
  validate: 'bg-[#34C759]',
};

const TOOL_CLASSES: Record<string, string> = {
  tool: 'text-[#0A84FF]',
  tool_ok: 'text-[#34C759]',
  tool_err: 'text-[#FF3B30]',
};

export function badgeClass(kind: string): string {
  return Object.hasOwn(BADGE_CLASSES, kind) ? (BADGE_CLASSES[kind] ?? '') : 'bg-grey';
}

function ToolRow({ entry }: { entry: CrewFeedEntry }) {
  return (
    <div
      data-testid="crew-feed-entry"
      data-kind={entry.kind}
      className="mb-3 ml-9 flex items-center gap-2 text-xs"
    >
      <Wrench
        size={13}
        aria-hidden="true"
        data-testid="crew-tool-icon"
        className={`shrink-0 ${TOOL_CLASSES[entry.kind] ?? ''}`}
      />
      <span
        data-testid="crew-tool-line"
        className="block max-w-[360px] truncate font-mono text-[#48484A]"
      >
        <span className="font-semibold">{entry.tool}</span> {entry.text}
      </span>
    </div>
  );
}

function MessageRow({ entry }: { entry: CrewFeedEntry }) {
  return (
    <div data-testid="crew-feed-entry" data-kind={entry.kind} className="mb-3 flex gap-2">
      <span className="w-7 shrink-0 text-center text-lg leading-7" aria-hidden="true">
        {entry.icon || DEFAULT_ICON}
      </span>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <span className="text-sm font-semibold text-ink">{entry.role || entry.expert}</span>
          {entry.kind !== '' && (
            <span
              data-testid="crew-kind-badge"
              className={`rounded-full px-2 py-px text-[10px] font-bold text-white uppercase ${badgeClass(entry.kind)}`}
            >
              {entry.kind}
            </span>
          )}
        </div>
        <div className="text-sm whitespace-pre-wrap text-[#3A3A3C] [overflow-wrap:anywhere]">
          {entry.text}
        </div>
      </div>
    </div>
  );
}

/** One feed line; drawn again only when its entry changes, which it never does. */
export const FeedRow = memo(function FeedRow({ entry }: { entry: CrewFeedEntry }) {
  return entry.line === 'tool' ? <ToolRow entry={entry} /> : <MessageRow entry={entry} />;
});
