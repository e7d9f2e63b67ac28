import { useRef, useState } from 'react';
import { downloadAndInstall, restartApp, type DownloadEvent } from '../platform/updater-client';
import { useUpdateCheck } from './useUpdateCheck';

const RESTART_DELAY_MS = 1_500;

// A card floating over the desktop's bottom right corner, above the surfaces.
const CARD =
  'fixed right-6 bottom-6 z-[1000] w-80 rounded-[14px] border border-black/8 bg-white/85 p-4 font-nunito text-[13px] text-ink shadow-[0_8px_30px_rgba(0,0,0,0.15)] backdrop-blur-[20px]';
const TITLE = 'mb-1 text-[15px] font-bold';
const BUTTON = 'flex-1 cursor-pointer rounded-sm border-none px-3 py-2 text-[13px] font-semibold';

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Offers a new version of the shell once the self-updater finds one, and
 * installs it on the user's click with download progress, then restarts.
 * Nothing is installed without the click; a failed install shows its error
 * and offers the buttons again.
 */
export function Updater() {
  const update = useUpdateCheck();
  const [installing, setInstalling] = useState(false);
  const [percent, setPercent] = useState(0);
  const [dismissed, setDismissed] = useState(false);
  const [installed, setInstalled] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // Guards against a second click landing before the state has re-rendered.
  const running = useRef(false);

  if (!update || dismissed) {
    return null;
  }

  const install = async () => {
    if (running.current) {
      return;
    }
    running.current = true;
    setInstalling(true);
    setError(null);
    setPercent(0);
    let downloaded = 0;
    let total = 0;
    const onEvent = (event: DownloadEvent) => {
      switch (event.event) {
        case 'Started':
          total = event.data?.contentLength ?? 0;
          console.log(`Update download started, size: ${total}`);
          break;
        case 'Progress':
          downloaded += event.data.chunkLength;
          if (total > 0) {
            setPercent(Math.round((downloaded / total) * 100));
          }
          break;
        case 'Finished':
          setPercent(100);
          console.log('Update download finished.');
          break;
      }
    };
    try {
      await downloadAndInstall(update, onEvent);
      setInstalled(true);
      console.log('Update installed. Relaunching...');
      setTimeout(() => {
        restartApp().catch((e: unknown) => {
          console.error('Failed to restart:', e);
        });
      }, RESTART_DELAY_MS);
    } catch (e) {
      console.error('Failed to install update:', e);
      setError(errorText(e));
      setInstalling(false);
      setPercent(0);
      running.current = false;
    }
  };

  if (installed) {
    return (
      <div role="dialog" aria-label="Update" className={CARD}>
        <div className={TITLE}>✅ Update Installed</div>
        <div>Restarting DevodIZ...</div>
      </div>
    );
  }

  return (
    <div role="dialog" aria-label="Update" className={CARD}>
      <div className={TITLE}>Update Available</div>
      <div className="mb-2.5">Version {update.version} is ready to install.</div>
      {error !== null && <div className="mb-2.5 text-red">Error: {error}</div>}
      {installing ? (
        <div>
          <div className="mb-1.5 flex justify-between">
            <span>Downloading...</span>
            <span>{percent}%</span>
          </div>
          <div
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={percent}
            className="h-1.5 overflow-hidden rounded-[3px] bg-black/10"
          >
            {/* The download's share, known only at run time. */}
            <div className="h-full bg-blue" style={{ width: `${percent}%` }} />
          </div>
        </div>
      ) : (
        <div className="flex gap-2">
          <button
            type="button"
            onClick={() => void install()}
            className={`${BUTTON} bg-blue text-white`}
          >
            Update Now
          </button>
          <button
            type="button"
            onClick={() => {
              setDismissed(true);
            }}
            className={`${BUTTON} bg-black/8 text-ink`}
          >
            Later
          </button>
        </div>
      )}
    </div>
  );
}
