import { useEffect, useRef, useState, type MouseEvent, type PointerEvent } from 'react';
import { isInApp } from '../../platform/bridge';
import { assetUrl } from '../../platform/local-files';
import { FileIcon } from './FileIcon';
import { itemHandlers } from './item-handlers';
import { hasThumbnail, parentOf, trimSlashes, type FileItem } from './explorer-model';

export interface FileTileProps {
  item: FileItem;
  currentPath: string;
  match: boolean;
  selected: boolean;
  highlighted: boolean;
  hovered: boolean;
  cut: boolean;
  /** A drag lies over this folder tile. */
  dropTarget: boolean;
  onClick: (item: FileItem, event: MouseEvent) => void;
  onOpen: (item: FileItem) => void;
  onMenu: (item: FileItem, event: MouseEvent) => void;
  onEnter: (item: FileItem, event: PointerEvent) => void;
  onLeave: (item: FileItem) => void;
  onDragStart: (item: FileItem) => void;
  onDragOver: (item: FileItem | null) => void;
  onDrop: (folder: FileItem) => void;
}

function tileLook({ selected, match, highlighted, hovered }: FileTileProps): string {
  if (selected) return 'bg-[rgba(0,122,255,0.18)] border-[1.5px] border-[rgba(0,122,255,0.7)]';
  if (match) return 'bg-[rgba(0,122,255,0.1)] border-[1.5px] border-[rgba(124,77,255,0.5)]';
  if (highlighted) return 'bg-[rgba(0,122,255,0.1)] border-[1.5px] border-[rgba(0,122,255,0.5)]';
  if (hovered) {
    return 'bg-white/60 border border-white/80 shadow-md scale-105';
  }
  return 'border border-transparent';
}

/** A thumbnail of an image file, inside the application only. */
function Thumbnail({ path, size }: { path: string; size: number }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    void assetUrl(path).then((next) => {
      if (live) setUrl(next);
    });
    return () => {
      live = false;
    };
  }, [path]);
  if (!url) return <div style={{ width: size, height: size }} />;
  return (
    <img
      src={url}
      alt=""
      draggable={false}
      className="rounded-sm object-cover"
      style={{ width: size, height: size }}
    />
  );
}

/** One item of the grid view. */
export function FileTile(props: FileTileProps) {
  const { item, match, highlighted, cut, dropTarget } = props;
  const element = useRef<HTMLDivElement>(null);
  const iconSize = match ? 80 : 72;
  const elsewhere = trimSlashes(parentOf(item.path)) !== trimSlashes(props.currentPath);

  useEffect(() => {
    if (highlighted) element.current?.scrollIntoView({ block: 'center' });
  }, [highlighted]);

  return (
    <div
      ref={element}
      role="button"
      tabIndex={-1}
      draggable
      data-path={item.path}
      data-selected={props.selected || undefined}
      data-hovered={props.hovered || undefined}
      aria-label={item.name}
      className={`flex aspect-[0.9] min-w-0 cursor-default flex-col items-center justify-center gap-2 rounded-[20px] p-2 transition-all duration-200 select-none ${tileLook(props)} ${cut ? 'opacity-40' : ''} ${dropTarget ? 'outline-2 outline-blue' : ''}`}
      {...itemHandlers(item, props)}
      onPointerEnter={(event) => {
        props.onEnter(item, event);
      }}
      onPointerLeave={() => {
        props.onLeave(item);
      }}
      onDragStart={(event) => {
        event.dataTransfer.setData('text/plain', item.path);
        event.dataTransfer.effectAllowed = 'move';
        props.onDragStart(item);
      }}
      onDragOver={(event) => {
        if (!item.is_dir) return;
        event.preventDefault();
        props.onDragOver(item);
      }}
      onDragLeave={() => {
        if (item.is_dir) props.onDragOver(null);
      }}
      onDrop={(event) => {
        if (!item.is_dir) return;
        event.preventDefault();
        props.onDrop(item);
      }}
    >
      {isInApp() && hasThumbnail(item) ? (
        <Thumbnail path={item.path} size={iconSize} />
      ) : (
        <FileIcon item={item} size={iconSize} />
      )}
      <span
        className={`line-clamp-2 w-full text-center text-xs break-words text-ink ${item.is_dir ? 'font-bold' : ''}`}
      >
        {item.name}
      </span>
      {elsewhere && (
        <span className="w-full truncate text-center text-[9px] text-grey">{item.path}</span>
      )}
    </div>
  );
}
