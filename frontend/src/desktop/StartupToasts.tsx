import { useEffect, useRef, useState } from 'react';
import { fonts } from '../ui/tokens';
import {
  loadStartupToasts,
  MAX_TOASTS,
  scheduleToasts,
  toastOffsets,
  type ToastItem,
} from './startup-toasts';

export interface StartupToastsProps {
  /** Called once, when the last toast has had its time (or at once-ish when there is none). */
  onFinish: () => void;
}

const TOAST_LEFT = 60;
const TOAST_WIDTH = 300;

function Toast({ item, bottom }: { item: ToastItem; bottom: number }) {
  // Mounts transparent and turns opaque on the next frame, so the fade runs.
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      setShown(true);
    });
    return () => {
      cancelAnimationFrame(frame);
    };
  }, []);
  const withBody = item.subtitle !== null;
  return (
    <div
      data-testid="startup-toast"
      data-toast-id={item.id}
      style={{
        position: 'absolute',
        left: TOAST_LEFT,
        bottom,
        width: TOAST_WIDTH,
        height: item.height,
        boxSizing: 'border-box',
        padding: '16px 20px',
        background: 'rgba(245,245,247,0.95)',
        borderRadius: 24,
        boxShadow: '0 5px 15px rgba(0,0,0,0.1)',
        display: 'flex',
        flexDirection: 'column',
        overflow: 'hidden',
        opacity: shown ? 1 : 0,
        transition: 'opacity 0.6s ease-out, bottom 0.6s cubic-bezier(0.215,0.61,0.355,1)',
      }}
    >
      <div
        data-testid="startup-toast-title"
        style={{
          whiteSpace: 'nowrap',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          fontWeight: 700,
          fontFamily: fonts.roboto,
          color: 'rgba(0,0,0,0.87)',
          fontSize: withBody ? 14 : 13,
          flexShrink: 0,
        }}
      >
        {item.title}
      </div>
      {withBody && (
        <div
          data-testid="startup-toast-subtitle"
          style={{
            marginTop: 8,
            fontSize: 12,
            lineHeight: 1.4,
            color: 'rgba(0,0,0,0.54)',
            maskImage: 'linear-gradient(to bottom, black 70%, transparent 100%)',
            WebkitMaskImage: 'linear-gradient(to bottom, black 70%, transparent 100%)',
            overflow: 'hidden',
          }}
        >
          {item.subtitle}
        </div>
      )}
    </div>
  );
}

/**
 * The intro's toasts: asks for the unread notifications when it mounts, shows
 * up to three, one after another, and then calls `onFinish`. Unmounting
 * cancels the request's outcome and every timer.
 */
export function StartupToasts({ onFinish }: StartupToastsProps) {
  const [toasts, setToasts] = useState<ToastItem[]>([]);
  const [answered, setAnswered] = useState(false);
  const finish = useRef(onFinish);
  useEffect(() => {
    finish.current = onFinish;
  });

  useEffect(() => {
    let gone = false;
    let cancelTimers: (() => void) | undefined;
    void loadStartupToasts().then((items) => {
      if (gone) return;
      setAnswered(true);
      cancelTimers = scheduleToasts(
        items,
        (item) => {
          setToasts((list) => [...list, item].slice(-MAX_TOASTS));
        },
        () => {
          finish.current();
        },
      );
    });
    return () => {
      gone = true;
      cancelTimers?.();
    };
  }, []);

  const offsets = toastOffsets(toasts);
  return (
    <div
      data-testid="startup-toasts"
      data-answered={answered}
      style={{ position: 'absolute', inset: 0 }}
    >
      {toasts.map((item, i) => (
        <Toast key={`${String(i)}:${item.id}`} item={item} bottom={offsets[i] ?? 0} />
      ))}
    </div>
  );
}
