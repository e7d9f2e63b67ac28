import { useEffect, useRef, useState } from 'react';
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
      className={`absolute left-[60px] flex w-[300px] flex-col overflow-hidden rounded-xl bg-[rgba(245,245,247,0.95)] px-5 py-4 shadow-[0_5px_15px_rgba(0,0,0,0.1)] [transition:opacity_0.6s_ease-out,bottom_0.6s_cubic-bezier(0.215,0.61,0.355,1)] ${
        shown ? 'opacity-100' : 'opacity-0'
      }`}
      style={{ bottom, height: item.height }}
    >
      <div
        data-testid="startup-toast-title"
        className={`shrink-0 truncate font-roboto font-bold text-[rgba(0,0,0,0.87)] ${
          withBody ? 'text-[14px]' : 'text-[13px]'
        }`}
      >
        {item.title}
      </div>
      {withBody && (
        <div
          data-testid="startup-toast-subtitle"
          className="mt-2 overflow-hidden text-[12px] leading-[1.4] text-[rgba(0,0,0,0.54)] [mask-image:linear-gradient(to_bottom,black_70%,transparent_100%)]"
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
    <div data-testid="startup-toasts" data-answered={answered} className="absolute inset-0">
      {toasts.map((item, i) => (
        <Toast key={`${String(i)}:${item.id}`} item={item} bottom={offsets[i] ?? 0} />
      ))}
    </div>
  );
}
