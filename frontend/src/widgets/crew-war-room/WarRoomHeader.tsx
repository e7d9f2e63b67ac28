import { ArrowLeft, Square, Users } from 'lucide-react';
import { CloseButton } from '../../ui/CloseButton';
import { Pill } from '../../ui/Pill';
import { PHASES } from './crew-model';

export interface WarRoomHeaderProps {
  /** Shown outside the first stage. */
  onBack?: (() => void) | undefined;
  /** The session's phase; chips show once one is known. */
  phase?: string | null | undefined;
  /** Shown while a session runs. */
  onStop?: (() => void) | undefined;
  onClose?: (() => void) | undefined;
}

const capitalised = (word: string) => word.charAt(0).toUpperCase() + word.slice(1);

export function WarRoomHeader({ onBack, phase, onStop, onClose }: WarRoomHeaderProps) {
  return (
    <div className="flex h-14 shrink-0 items-center gap-3 border-b border-[#E5E5EA] px-4">
      {onBack && (
        <button
          type="button"
          onClick={onBack}
          className="flex h-8 cursor-pointer items-center gap-1 rounded-sm border-none bg-transparent px-2 text-sm text-ink hover:bg-surface-grey"
        >
          <ArrowLeft size={16} aria-hidden="true" />
          Back
        </button>
      )}
      <Users size={20} aria-hidden="true" className="text-indigo" />
      <span className="text-base font-bold text-ink">War Room</span>
      {phase != null && (
        <div data-testid="crew-phases" className="flex gap-1">
          {PHASES.map((name) => (
            <span key={name} data-testid="crew-phase-chip" data-current={name === phase}>
              <Pill tone="indigo" selected={name === phase}>
                {capitalised(name)}
              </Pill>
            </span>
          ))}
        </div>
      )}
      <div className="flex-1" />
      {onStop && (
        <button
          type="button"
          onClick={onStop}
          className="flex h-8 cursor-pointer items-center gap-1 rounded-sm border-none bg-red px-3 text-xs font-semibold text-white"
        >
          <Square size={12} aria-hidden="true" fill="currentColor" />
          Stop
        </button>
      )}
      {onClose && <CloseButton size={28} onClose={onClose} />}
    </div>
  );
}
