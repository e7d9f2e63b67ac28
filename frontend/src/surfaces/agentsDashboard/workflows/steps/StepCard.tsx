import { ChevronDown, ChevronUp, Loader2, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';
import { Pill, type PillProps } from '../../../../ui/Pill';
import type { RunStatus } from '../model';
import { stepKind } from './steps-logic';

const CHIPS: Readonly<Record<RunStatus, { text: string; tone: PillProps['tone'] }>> = {
  running: { text: 'Working…', tone: 'blue' },
  completed: { text: 'Done ✓', tone: 'green' },
  failed: { text: 'Failed', tone: 'red' },
  skipped: { text: 'Skipped', tone: 'neutral' },
  waiting_for_user: { text: 'Waiting for you', tone: 'orange' },
  pending: { text: 'Queued', tone: 'neutral' },
};

const RINGS: Partial<Record<RunStatus, string>> = {
  running: 'ring-2 ring-blue',
  completed: 'ring-2 ring-green',
  failed: 'ring-2 ring-red',
  waiting_for_user: 'ring-2 ring-orange',
};

export interface StepCardProps {
  number: number;
  type: string;
  stepId: string;
  status: RunStatus | undefined;
  first: boolean;
  last: boolean;
  onUp: () => void;
  onDown: () => void;
  onRemove: () => void;
  children?: ReactNode;
}

const ICON_BUTTON =
  'flex h-7 w-7 items-center justify-center rounded-sm text-grey hover:bg-black/5 disabled:opacity-30';

/** One numbered step: its kind, run status, reordering and removal, and its body. */
export function StepCard({
  number,
  type,
  stepId,
  status,
  first,
  last,
  onUp,
  onDown,
  onRemove,
  children,
}: StepCardProps) {
  const kind = stepKind(type);
  const chip = status ? CHIPS[status] : undefined;
  return (
    <section
      data-testid="steps-card"
      data-step-id={stepId}
      data-step-type={type}
      data-status={status ?? ''}
      className={`flex flex-col gap-3 rounded-md border border-black/10 bg-white p-4 shadow-sm ${status ? (RINGS[status] ?? '') : ''}`}
    >
      <header className="flex items-center gap-2">
        <span className="h-2.5 w-2.5 rounded-full" style={{ background: kind.colour }} />
        <h3 className="flex-1 text-sm font-bold text-ink">{`Step ${number} · ${kind.title}`}</h3>
        {chip && (
          <Pill tone={chip.tone}>
            {status === 'running' && (
              <Loader2 size={12} className="animate-spin" aria-hidden="true" />
            )}
            {chip.text}
          </Pill>
        )}
        <button
          type="button"
          aria-label="Move up"
          disabled={first}
          onClick={onUp}
          className={ICON_BUTTON}
        >
          <ChevronUp size={14} />
        </button>
        <button
          type="button"
          aria-label="Move down"
          disabled={last}
          onClick={onDown}
          className={ICON_BUTTON}
        >
          <ChevronDown size={14} />
        </button>
        <button type="button" aria-label="Remove step" onClick={onRemove} className={ICON_BUTTON}>
          <Trash2 size={14} />
        </button>
      </header>
      {children}
    </section>
  );
}
