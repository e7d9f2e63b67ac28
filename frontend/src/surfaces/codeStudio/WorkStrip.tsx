import { Check, ChevronDown, ChevronUp, Loader2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

export interface WorkStripProps {
  running: boolean;
  lines: readonly string[];
}

/** The run's activity: its newest line while running, "Worked {n} steps" after; opens to all. */
export function WorkStrip({ running, lines }: WorkStripProps) {
  const [open, setOpen] = useState(false);
  const log = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (open && log.current) log.current.scrollTop = log.current.scrollHeight;
  }, [open, lines]);
  if (!running && lines.length === 0) return null;
  const headline = running
    ? (lines[lines.length - 1] ?? 'thinking…')
    : `Worked ${String(lines.length)} steps`;
  return (
    <div className="mx-3 mb-1 rounded-[10px] bg-black/5 text-[12px]" data-testid="work-strip">
      <button
        type="button"
        className="flex w-full items-center gap-2 px-2.5 py-1.5 text-left"
        onClick={() => {
          setOpen((o) => !o);
        }}
      >
        {running ? (
          <Loader2 size={12} className="shrink-0 animate-spin" />
        ) : (
          <Check size={12} className="shrink-0 text-[#7ee2a8]" />
        )}
        <span className="min-w-0 flex-1 truncate font-mono" data-testid="work-headline">
          {headline}
        </span>
        <span className="text-black/45">{lines.length}</span>
        {open ? <ChevronDown size={12} /> : <ChevronUp size={12} />}
      </button>
      {open && (
        <div
          ref={log}
          className="max-h-[180px] overflow-y-auto px-2.5 pb-1.5"
          data-testid="work-log"
        >
          {lines.map((line, index) => (
            <div key={index} className="truncate font-mono text-[10.5px] text-black/60">
              {line}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
