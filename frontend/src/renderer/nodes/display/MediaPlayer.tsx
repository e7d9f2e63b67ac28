import { stopAtControl } from '../../ui-action';

export interface MediaPlayerProps {
  kind: 'video' | 'audio';
  src: string;
  controls: boolean;
  autoplay: boolean;
  loop: boolean;
  muted: boolean;
  poster: string | undefined;
  width: number | string;
  height: number | string;
  borderRadius: number;
}

/**
 * The engine's own video or audio player. It plays by itself only when asked,
 * and a click on its controls stays there (it never selects the widget).
 */
export function MediaPlayer({
  kind,
  src,
  controls,
  autoplay,
  loop,
  muted,
  poster,
  width,
  height,
  borderRadius,
}: MediaPlayerProps) {
  if (kind === 'audio') {
    return (
      <audio
        data-testid="audio"
        src={src}
        controls={controls}
        autoPlay={autoplay}
        loop={loop}
        className="block"
        style={{ width, borderRadius }}
        onClick={stopAtControl}
      />
    );
  }
  return (
    <video
      data-testid="video"
      src={src}
      controls={controls}
      autoPlay={autoplay}
      loop={loop}
      muted={muted}
      poster={poster}
      className="block bg-black object-contain"
      style={{ width, height, borderRadius }}
      onClick={stopAtControl}
    />
  );
}
