import {
  Maximize,
  Minimize,
  Pause,
  Play,
  RotateCcw,
  RotateCw,
  Volume1,
  Volume2,
  VolumeX,
} from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { IconButton } from './IconButton';

/** How long the controls stay after the last mouse movement while playing. */
const CONTROLS_LINGER_MS = 2500;
const SEEK_STEPS = 1000;

/** Whole minutes, a colon and two-digit seconds; "0:00" for a value that is not finite. */
export function clockText(seconds: number): string {
  if (!Number.isFinite(seconds) || seconds < 0) return '0:00';
  const whole = Math.floor(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

function ControlButton(props: { title: string; onClick: () => void; children: ReactNode }) {
  return <IconButton {...props} className="text-white hover:bg-white/20" />;
}

/** A video that plays at once; with `controls`, an overlay of our own over it. */
export function MediaPlayer({ url, controls }: { url: string; controls: boolean }) {
  const area = useRef<HTMLDivElement>(null);
  const video = useRef<HTMLVideoElement>(null);
  const hideTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const [playing, setPlaying] = useState(false);
  const [time, setTime] = useState(0);
  const [duration, setDuration] = useState(0);
  const [volume, setVolume] = useState(1);
  const [muted, setMuted] = useState(false);
  const [shown, setShown] = useState(true);
  const [fullScreen, setFullScreen] = useState(false);

  useEffect(() => {
    const onChange = () => {
      setFullScreen(document.fullscreenElement === area.current && area.current !== null);
    };
    document.addEventListener('fullscreenchange', onChange);
    return () => {
      document.removeEventListener('fullscreenchange', onChange);
      clearTimeout(hideTimer.current);
    };
  }, []);

  const media = () => video.current;
  const toggle = () => {
    const v = media();
    if (!v) return;
    if (v.paused) void v.play().catch(() => undefined);
    else v.pause();
  };
  const seekTo = (seconds: number) => {
    const v = media();
    if (!v || !Number.isFinite(v.duration)) return;
    v.currentTime = Math.min(Math.max(0, seconds), v.duration);
  };
  const showControls = useCallback(() => {
    setShown(true);
    clearTimeout(hideTimer.current);
    if (video.current && !video.current.paused) {
      hideTimer.current = setTimeout(() => {
        setShown(false);
      }, CONTROLS_LINGER_MS);
    }
  }, []);
  const setLevel = (level: number) => {
    const v = media();
    if (!v) return;
    v.volume = level;
    v.muted = level === 0;
  };
  const quiet = muted || volume === 0;
  const Speaker = quiet ? VolumeX : volume < 0.5 ? Volume1 : Volume2;
  const position = duration > 0 && Number.isFinite(duration) ? (time / duration) * SEEK_STEPS : 0;

  return (
    <div
      ref={area}
      className="relative flex h-full items-center justify-center bg-black"
      onMouseMove={showControls}
      onMouseLeave={() => {
        if (playing) setShown(false);
      }}
    >
      <video
        ref={video}
        src={url}
        autoPlay
        className="max-h-full max-w-full"
        data-testid="preview-video"
        onClick={toggle}
        onPlay={() => {
          setPlaying(true);
          showControls();
        }}
        onPause={() => {
          setPlaying(false);
          setShown(true);
          clearTimeout(hideTimer.current);
        }}
        onTimeUpdate={(event) => {
          setTime(event.currentTarget.currentTime);
        }}
        onLoadedMetadata={(event) => {
          setDuration(event.currentTarget.duration);
        }}
        onDurationChange={(event) => {
          setDuration(event.currentTarget.duration);
        }}
        onVolumeChange={(event) => {
          setVolume(event.currentTarget.volume);
          setMuted(event.currentTarget.muted);
        }}
      />
      {controls && shown && (
        <div className="absolute inset-x-0 bottom-0 flex flex-col gap-1 bg-gradient-to-t from-black/80 to-transparent px-4 pt-6 pb-3">
          <input
            type="range"
            aria-label="Seek"
            min={0}
            max={SEEK_STEPS}
            value={position}
            onChange={(event) => {
              seekTo((Number(event.target.value) / SEEK_STEPS) * duration);
            }}
            className="w-full"
          />
          <div className="flex items-center gap-1 text-[13px] text-white">
            <ControlButton
              title="Back 10s"
              onClick={() => {
                seekTo(time - 10);
              }}
            >
              <RotateCcw size={18} />
            </ControlButton>
            <ControlButton title={playing ? 'Pause' : 'Play'} onClick={toggle}>
              {playing ? <Pause size={18} /> : <Play size={18} />}
            </ControlButton>
            <ControlButton
              title="Forward 10s"
              onClick={() => {
                seekTo(time + 10);
              }}
            >
              <RotateCw size={18} />
            </ControlButton>
            <ControlButton
              title={muted ? 'Unmute' : 'Mute'}
              onClick={() => {
                const v = media();
                if (v) v.muted = !v.muted;
              }}
            >
              <Speaker size={18} />
            </ControlButton>
            <input
              type="range"
              aria-label="Volume"
              min={0}
              max={100}
              value={muted ? 0 : Math.round(volume * 100)}
              onChange={(event) => {
                setLevel(Number(event.target.value) / 100);
              }}
              className="w-24"
            />
            <span className="ml-2 tabular-nums">
              {clockText(time)} / {clockText(duration)}
            </span>
            <span className="flex-1" />
            <ControlButton
              title={fullScreen ? 'Exit full screen' : 'Full screen'}
              onClick={() => {
                if (document.fullscreenElement) void document.exitFullscreen();
                else void area.current?.requestFullscreen();
              }}
            >
              {fullScreen ? <Minimize size={18} /> : <Maximize size={18} />}
            </ControlButton>
          </div>
        </div>
      )}
    </div>
  );
}
