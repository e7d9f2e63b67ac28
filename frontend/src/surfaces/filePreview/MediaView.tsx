import { Music } from 'lucide-react';
import { useBlobUrl } from '../../ui/useBlobUrl';
import { MediaPlayer } from './MediaPlayer';

/**
 * Video or audio of a local file, played from a Blob URL: the engine's media
 * player cannot play the asset scheme. The URL goes with the tab.
 */
export function MediaView({ path, kind }: { path: string; kind: 'video' | 'audio' }) {
  const { url, error } = useBlobUrl(path);
  if (error !== null) {
    return <div className="p-6 text-red">Could not read file: {error}</div>;
  }
  if (url === null) return <div className="p-6 text-grey">Loading…</div>;
  if (kind === 'video') return <MediaPlayer url={url} controls />;
  return (
    <div className="relative flex h-full items-center justify-center bg-black">
      <Music size={160} className="absolute text-white/15" aria-hidden />
      <audio src={url} controls autoPlay className="relative w-4/5" data-testid="preview-audio" />
    </div>
  );
}
