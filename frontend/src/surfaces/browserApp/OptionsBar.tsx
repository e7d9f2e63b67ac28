import { Check, ExternalLink, Link, Minus, Plus } from 'lucide-react';
import { zoomPercent } from './browser-model';

export interface OptionsBarProps {
  zoom: number;
  copied: boolean;
  onZoom: (direction: 1 | -1) => void;
  onResetZoom: () => void;
  onCopyLink: () => void;
  onOpenOutside: () => void;
}

const pill =
  'flex h-7 cursor-pointer items-center gap-1 rounded-full border-none bg-surface-grey px-3 text-[12px] text-ink hover:bg-black/10';

/** Zoom, copy link and the system browser. */
export function OptionsBar({
  zoom,
  copied,
  onZoom,
  onResetZoom,
  onCopyLink,
  onOpenOutside,
}: OptionsBarProps) {
  return (
    <div className="flex h-10 shrink-0 items-center gap-2 border-b border-black/8 bg-white px-3">
      <span className="text-[12px] font-semibold text-black/55">Zoom</span>
      <button
        type="button"
        title="Zoom out"
        aria-label="Zoom out"
        className={pill}
        onClick={() => {
          onZoom(-1);
        }}
      >
        <Minus size={13} aria-hidden />
      </button>
      <button
        type="button"
        title="Reset zoom"
        data-testid="browser-zoom"
        className={`${pill} min-w-[56px] justify-center`}
        onClick={onResetZoom}
      >
        {zoomPercent(zoom)}
      </button>
      <button
        type="button"
        title="Zoom in"
        aria-label="Zoom in"
        className={pill}
        onClick={() => {
          onZoom(1);
        }}
      >
        <Plus size={13} aria-hidden />
      </button>
      <span className="flex-1" />
      <button type="button" className={pill} onClick={onCopyLink}>
        {copied ? <Check size={13} aria-hidden /> : <Link size={13} aria-hidden />}
        {copied ? 'Copied' : 'Copy link'}
      </button>
      <button type="button" className={pill} onClick={onOpenOutside}>
        <ExternalLink size={13} aria-hidden />
        Open in system browser
      </button>
    </div>
  );
}
