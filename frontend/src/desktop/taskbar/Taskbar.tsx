import { X } from 'lucide-react';
import { useEffect, useState } from 'react';
import {
  activateToplevel,
  closeToplevel,
  listToplevels,
  minimizeToplevel,
  onToplevelsChanged,
  type ToplevelInfo,
} from '../../platform/toplevels';
import { labelAction, shownWindows, windowLabel, windowTooltip } from './taskbar-entries';

const report = (what: string) => (error: unknown) => {
  console.error(`[taskbar] ${what} failed:`, error);
};

/**
 * The strip of the other applications' windows, as the window tracker reports
 * them; nothing at all while no window is listed. A click never edits the
 * list: the change arrives with the tracker's next report.
 */
export function Taskbar() {
  const [windows, setWindows] = useState<ToplevelInfo[]>([]);

  useEffect(() => {
    let live = true;
    let unlisten: (() => void) | undefined;
    // Whichever of the first list and an event comes last sets the list.
    listToplevels().then((list) => {
      if (live) setWindows(shownWindows(list));
    }, report('window list'));
    onToplevelsChanged((list) => {
      if (live) setWindows(shownWindows(list));
    }).then((stop) => {
      if (live) unlisten = stop;
      else stop();
    }, report('window events'));
    return () => {
      live = false;
      unlisten?.();
    };
  }, []);

  if (windows.length === 0) return null;
  return (
    <div
      data-testid="taskbar"
      className="pointer-events-none fixed right-0 bottom-24 left-0 z-[45] flex justify-center"
    >
      <div className="pointer-events-auto flex max-w-[950px] items-center gap-2 overflow-x-auto rounded-[50px] border border-black/12 bg-white/85 px-3 py-2 shadow-[0_4px_10px_rgba(0,0,0,0.1)] backdrop-blur-[20px]">
        {windows.map((window) => (
          <div
            key={window.id}
            data-testid="taskbar-entry"
            data-activated={window.activated}
            data-minimized={window.minimized}
            className={`flex items-center gap-1 rounded-[24px] border py-1.5 pr-1.5 pl-3.5 whitespace-nowrap ${
              window.activated
                ? 'border-[rgba(0,122,255,0.35)] bg-[rgba(0,122,255,0.12)]'
                : 'border-transparent bg-transparent'
            } ${window.minimized ? 'opacity-55' : 'opacity-100'}`}
          >
            <button
              type="button"
              title={windowTooltip(window)}
              className="cursor-pointer border-none bg-transparent p-0 font-nunito text-[13px] font-semibold text-black/75"
              onClick={() => {
                const run =
                  labelAction(window) === 'minimize' ? minimizeToplevel : activateToplevel;
                run(window.id).catch(report('window command'));
              }}
            >
              {windowLabel(window)}
            </button>
            <button
              type="button"
              title="Close window"
              aria-label="Close window"
              className="flex cursor-pointer border-none bg-transparent p-1 text-black/40"
              onClick={() => {
                closeToplevel(window.id).catch(report('close window'));
              }}
            >
              <X size={14} aria-hidden="true" />
            </button>
          </div>
        ))}
      </div>
    </div>
  );
}
