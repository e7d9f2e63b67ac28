import {
  File,
  FileArchive,
  FileCode,
  FileText,
  Image,
  Music2,
  Video,
  type LucideIcon,
} from 'lucide-react';
import { useId } from 'react';
import { iconOf, type FileItem, type IconKind } from './explorer-model';

const ICONS: Readonly<Record<Exclude<IconKind, 'folder'>, LucideIcon>> = {
  image: Image,
  text: FileText,
  code: FileCode,
  music: Music2,
  video: Video,
  archive: FileArchive,
  file: File,
};

/** Two rounded shapes, each shaded blue, with a soft shadow. */
function FolderDrawing({ size }: { size: number }) {
  const id = useId();
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 64 64"
      aria-hidden="true"
      data-icon="folder"
      className="drop-shadow-[0_4px_6px_rgba(65,150,255,0.35)]"
    >
      <defs>
        <linearGradient id={`${id}back`} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#80C6FF" />
          <stop offset="1" stopColor="#4196FF" />
        </linearGradient>
        <linearGradient id={`${id}front`} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#A3D7FF" />
          <stop offset="1" stopColor="#5FAAFF" />
        </linearGradient>
      </defs>
      <path d="M6 14a5 5 0 0 1 5-5h14l6 6h22a5 5 0 0 1 5 5v28H6z" fill={`url(#${id}back)`} />
      <rect
        x="4"
        y="22"
        width="56"
        height="34"
        rx="6"
        fill={`url(#${id}front)`}
        stroke="rgba(255,255,255,0.5)"
        strokeWidth="1"
      />
    </svg>
  );
}

/** The icon of an item: the folder drawing, or a coloured file symbol by its extension. */
export function FileIcon({
  item,
  size,
}: {
  item: Pick<FileItem, 'name' | 'is_dir'>;
  size: number;
}) {
  const { kind, colour } = iconOf(item);
  if (kind === 'folder') return <FolderDrawing size={size} />;
  const Icon = ICONS[kind];
  return <Icon size={size} color={colour} aria-hidden="true" data-icon={kind} />;
}
