import { useEffect, useState } from 'react';
import { platform } from '../../platform/platform';
import { CATEGORY_COLOURS, type LauncherEntry } from './launcher-entries';

export interface AppTileProps {
  app: LauncherEntry;
  onClick: () => void;
  isLinux: boolean;
}

/** The icon's URL on Linux, or null until it resolves (and for no icon). */
function useIconUrl(iconPath: string | undefined, isLinux: boolean): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (!isLinux || !iconPath) return;
    let live = true;
    void platform.assetUrl(iconPath).then((resolved) => {
      // An icon that resolves after the tile is gone is dropped.
      if (live) setUrl(resolved);
    });
    return () => {
      live = false;
    };
  }, [iconPath, isLinux]);
  return url;
}

/** One launcher tile: the icon, or a letter on the category's colour, and the name. */
export function AppTile({ app, onClick, isLinux }: AppTileProps) {
  const url = useIconUrl(app.iconPath, isLinux);
  const [failed, setFailed] = useState(false);
  return (
    <button
      type="button"
      title={app.name}
      onClick={onClick}
      className="flex cursor-pointer flex-col items-center gap-1.5 rounded-md border-none bg-transparent p-2 hover:bg-black/5"
    >
      {url && !failed ? (
        <img
          src={url}
          alt=""
          className="h-14 w-14 object-contain"
          onError={() => {
            setFailed(true);
          }}
        />
      ) : (
        <span
          data-letter-tile=""
          className="flex h-14 w-14 items-center justify-center rounded-[14px] text-2xl font-bold text-white"
          style={{ backgroundColor: CATEGORY_COLOURS[app.category] }}
        >
          {app.name.charAt(0).toUpperCase()}
        </span>
      )}
      <span className="max-w-[90px] truncate text-xs text-ink">{app.name}</span>
    </button>
  );
}
