import {
  ChevronRight,
  Crop,
  FolderOpen,
  Maximize,
  MonitorSmartphone,
  Timer,
  Video,
  X,
  type LucideIcon,
} from 'lucide-react';
import { Fragment, useEffect, useRef, useState } from 'react';
import { isInApp } from '../../platform/bridge';
import { captureScreen, openPath } from '../../platform/host-commands';
import type { SurfaceProps } from '../surface-contract';

/** How long a status line stays. */
export const STATUS_MS = 2800;
const TICK_MS = 1000;

// The platform name decides only two hints and the folder; no other field says "Mac" as plainly.
// eslint-disable-next-line @typescript-eslint/no-deprecated
const isMac = () => navigator.platform.toLowerCase().includes('mac');

type Action =
  | { kind: 'capture'; mode: 'full' | 'area'; label: string }
  | { kind: 'countdown'; seconds: number }
  | { kind: 'record' }
  | { kind: 'folder' };

interface Entry {
  icon: LucideIcon;
  label: string;
  hint: string;
  /** The hint on a Mac, where it differs. */
  macHint?: string;
  action: Action;
  /** A divider is drawn above this entry. */
  dividerBefore?: boolean;
}

const ENTRIES: readonly Entry[] = [
  {
    icon: Maximize,
    label: 'Capture Full Screen',
    hint: 'Print Screen',
    macHint: '⌘+Shift+3',
    action: { kind: 'capture', mode: 'full', label: 'Full screen' },
  },
  {
    icon: Crop,
    label: 'Capture Selected Area',
    hint: 'Ctrl+Print Screen',
    macHint: '⌘+Shift+4',
    action: { kind: 'capture', mode: 'area', label: 'Area' },
  },
  {
    icon: Timer,
    label: 'Capture in 3 seconds',
    hint: 'Timed fullscreen',
    action: { kind: 'countdown', seconds: 3 },
  },
  {
    icon: Timer,
    label: 'Capture in 5 seconds',
    hint: 'Timed fullscreen',
    action: { kind: 'countdown', seconds: 5 },
  },
  {
    icon: Video,
    label: 'Record Full Screen',
    hint: 'Native video capture',
    action: { kind: 'record' },
    dividerBefore: true,
  },
  {
    icon: FolderOpen,
    label: 'Open Screenshots Folder',
    hint: 'View all captures',
    action: { kind: 'folder' },
    dividerBefore: true,
  },
];

/**
 * The screenshot panel: captures now or after a countdown, a recording entry
 * that only explains itself, and the captures folder. Closing it cancels a
 * countdown, so a closed tool never captures.
 */
export default function ScreenshotTool({ onClose }: SurfaceProps<'screenshotTool'>) {
  const [countdown, setCountdown] = useState(0);
  const [status, setStatus] = useState<string | null>(null);
  const statusTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const countdownTimer = useRef<ReturnType<typeof setInterval> | undefined>(undefined);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      clearTimeout(statusTimer.current);
      clearInterval(countdownTimer.current);
    };
  }, []);

  const show = (text: string) => {
    if (!live.current) return;
    clearTimeout(statusTimer.current);
    setStatus(text);
    statusTimer.current = setTimeout(() => {
      setStatus(null);
    }, STATUS_MS);
  };

  const capture = (mode: 'full' | 'area', label: string) => {
    if (!isInApp()) {
      show(`${label}: capturing works only inside the desktop application.`);
      return;
    }
    captureScreen(mode).then(
      (path) => {
        show(`Saved: ${path}`);
      },
      (error: unknown) => {
        console.error('[screenshot] capture failed:', error);
        show(`${label} cancelled or failed.`);
      },
    );
  };

  const startCountdown = (seconds: number) => {
    clearInterval(countdownTimer.current);
    let left = seconds;
    setCountdown(left);
    countdownTimer.current = setInterval(() => {
      left -= 1;
      setCountdown(Math.max(left, 0));
      if (left <= 0) {
        clearInterval(countdownTimer.current);
        capture('full', 'Timed capture');
      }
    }, TICK_MS);
  };

  const mac = isMac();
  const act = (action: Action) => {
    switch (action.kind) {
      case 'capture':
        capture(action.mode, action.label);
        break;
      case 'countdown':
        startCountdown(action.seconds);
        break;
      case 'record':
        show('Recording needs a dedicated capture plugin.');
        break;
      case 'folder':
        // The tool closes at once; a folder that fails to open is not reported.
        openPath(mac ? '/private/tmp' : '/tmp').catch((error: unknown) => {
          console.error('[screenshot] open folder failed:', error);
        });
        onClose();
        break;
    }
  };

  if (countdown > 0) {
    return (
      <div
        data-testid="screenshot-countdown"
        className="pointer-events-none absolute inset-0 z-[25] flex items-center justify-center font-inter"
      >
        <div className="flex h-[120px] w-[120px] items-center justify-center rounded-[24px] bg-black/70 text-[48px] font-bold text-white">
          {countdown}
        </div>
      </div>
    );
  }

  return (
    <div
      data-testid="screenshot-tool"
      role="dialog"
      aria-label="Screenshot"
      className="absolute right-6 bottom-[60px] z-[25] w-[280px] rounded-[16px] bg-white pb-1.5 font-inter shadow-[0_12px_40px_rgba(0,0,0,0.12)]"
    >
      <div className="flex items-center gap-2 pt-3.5 pr-2 pb-1 pl-4">
        <MonitorSmartphone size={18} color="#007AFF" aria-hidden="true" />
        <span className="flex-1 text-[15px] font-bold text-black/87">Screenshot</span>
        <button
          type="button"
          aria-label="Close"
          className="flex cursor-pointer border-none bg-transparent p-1 text-black/45"
          onClick={onClose}
        >
          <X size={18} aria-hidden="true" />
        </button>
      </div>
      <div className="h-px bg-[#F0F0F0]" />
      {ENTRIES.map((entry) => (
        <Fragment key={entry.label}>
          {entry.dividerBefore && <div className="h-px bg-[#F0F0F0]" />}
          <button
            type="button"
            className="flex w-full cursor-pointer items-center gap-3 border-none bg-transparent px-4 py-2.5 text-left hover:bg-black/[0.03]"
            onClick={() => {
              act(entry.action);
            }}
          >
            <entry.icon size={20} color="#007AFF" aria-hidden="true" />
            <span className="flex flex-1 flex-col">
              <span className="text-[13px] font-medium text-black/87">{entry.label}</span>
              <span className="text-[11px] text-grey">
                {mac && entry.macHint ? entry.macHint : entry.hint}
              </span>
            </span>
            <ChevronRight size={16} color="rgba(0,0,0,0.10)" aria-hidden="true" />
          </button>
        </Fragment>
      ))}
      {status !== null && (
        <div role="status" className="px-4 py-2 text-[11px] text-orange">
          {status}
        </div>
      )}
    </div>
  );
}
