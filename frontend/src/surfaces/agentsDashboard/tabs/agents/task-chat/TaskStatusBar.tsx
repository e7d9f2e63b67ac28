import { SpinningRing } from '../../../../../ui/SpinningRing';
import { statusLook } from './run-status';

export interface TaskStatusBarProps {
  status: string;
  iteration: number | undefined;
  onStop: () => void;
}

/** The open task's status chip, its step while running, and "Stop". */
export function TaskStatusBar({ status, iteration, onStop }: TaskStatusBarProps) {
  const look = statusLook(status);
  const running = status === 'running';
  return (
    <div className="flex items-center gap-3 border-b border-black/10 px-5 py-3">
      <span
        data-testid="run-status"
        className={`inline-flex items-center gap-1.5 rounded-full px-2.5 py-0.5 text-xs font-semibold ${look.chip}`}
      >
        {running && <SpinningRing size={10} color="currentColor" thickness={2} />}
        {look.label}
        {running && iteration !== undefined && ` — step ${String(iteration)}`}
      </span>
      {running && (
        <button
          type="button"
          onClick={onStop}
          className="ml-auto cursor-pointer rounded-sm border border-red/30 bg-white px-3 py-1 text-xs font-semibold text-red"
        >
          Stop
        </button>
      )}
    </div>
  );
}
