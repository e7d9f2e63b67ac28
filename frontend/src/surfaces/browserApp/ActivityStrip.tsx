import { ChevronDown, ChevronUp, NotebookPen } from 'lucide-react';
import { useState } from 'react';

export interface ActivityStripProps {
  running: boolean;
  log: readonly string[];
  steps: number;
}

const NOTE = '📝 ';

/** What the task is doing: its latest line while it runs, how long it worked after; the log below. */
export function ActivityStrip({ running, log, steps }: ActivityStripProps) {
  const [open, setOpen] = useState(false);
  if (!running && log.length === 0 && steps === 0) return null;
  const latest = log.at(-1);
  const headline = running ? (latest ?? 'thinking…') : `Worked ${String(steps)} steps`;
  return (
    <div data-testid="browser-activity" className="shrink-0 border-t border-black/8 px-3 py-1.5">
      <button
        type="button"
        onClick={() => {
          setOpen((now) => !now);
        }}
        className="flex w-full cursor-pointer items-center gap-2 border-none bg-transparent p-0 text-left text-[12px] text-black/60"
      >
        <span className="min-w-0 flex-1 truncate">{headline.replace(NOTE, '')}</span>
        <span className="shrink-0 text-black/40">{log.length}</span>
        {open ? <ChevronDown size={13} aria-hidden /> : <ChevronUp size={13} aria-hidden />}
      </button>
      {open && (
        <ol className="m-0 mt-1 max-h-40 list-none overflow-y-auto p-0 text-[11px] text-black/55">
          {log.map((line, index) => (
            <li key={index} className="flex items-start gap-1 break-words">
              {line.startsWith(NOTE) ? (
                <>
                  <NotebookPen size={11} className="mt-0.5 shrink-0" aria-label="Note" />
                  {line.slice(NOTE.length)}
                </>
              ) : (
                line
              )}
            </li>
          ))}
        </ol>
      )}
    </div>
  );
}
