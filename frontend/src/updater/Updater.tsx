import { useRef, useState, type CSSProperties } from 'react';
import { downloadAndInstall, restartApp, type DownloadEvent } from '../platform/updater-client';
import { useUpdateCheck } from './useUpdateCheck';

const RESTART_DELAY_MS = 1_500;

const cardStyle: CSSProperties = {
  position: 'fixed',
  right: 24,
  bottom: 24,
  width: 320,
  zIndex: 1000,
  padding: 16,
  borderRadius: 14,
  background: 'rgba(255,255,255,0.85)',
  backdropFilter: 'blur(20px)',
  WebkitBackdropFilter: 'blur(20px)',
  border: '1px solid rgba(0,0,0,0.08)',
  boxShadow: '0 8px 30px rgba(0,0,0,0.15)',
  color: '#1d1d1f',
  fontFamily: 'Nunito, sans-serif',
  fontSize: 13,
};

const buttonStyle: CSSProperties = {
  flex: 1,
  padding: '8px 12px',
  border: 'none',
  borderRadius: 8,
  fontSize: 13,
  fontWeight: 600,
  cursor: 'pointer',
};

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
      <div role="dialog" aria-label="Update" style={cardStyle}>
        <div style={{ fontSize: 15, fontWeight: 700, marginBottom: 4 }}>✅ Update Installed</div>
        <div>Restarting DevodIZ...</div>
      </div>
    );
  }

  return (
    <div role="dialog" aria-label="Update" style={cardStyle}>
      <div style={{ fontSize: 15, fontWeight: 700, marginBottom: 4 }}>Update Available</div>
      <div style={{ marginBottom: 10 }}>Version {update.version} is ready to install.</div>
      {error !== null && <div style={{ color: '#FF3B30', marginBottom: 10 }}>Error: {error}</div>}
      {installing ? (
        <div>
          <div style={{ display: 'flex', justifyContent: 'space-between', marginBottom: 6 }}>
            <span>Downloading...</span>
            <span>{percent}%</span>
          </div>
          <div
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={percent}
            style={{
              height: 6,
              borderRadius: 3,
              background: 'rgba(0,0,0,0.1)',
              overflow: 'hidden',
            }}
          >
            <div style={{ width: `${percent}%`, height: '100%', background: '#007AFF' }} />
          </div>
        </div>
      ) : (
        <div style={{ display: 'flex', gap: 8 }}>
          <button
            type="button"
            onClick={() => void install()}
            style={{ ...buttonStyle, background: '#007AFF', color: '#fff' }}
          >
            Update Now
          </button>
          <button
            type="button"
            onClick={() => {
              setDismissed(true);
            }}
            style={{ ...buttonStyle, background: 'rgba(0,0,0,0.08)', color: '#1d1d1f' }}
          >
            Later
          </button>
        </div>
      )}
    </div>
  );
}
