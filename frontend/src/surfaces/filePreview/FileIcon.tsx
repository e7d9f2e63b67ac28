import {
  Archive,
  Binary,
  File,
  FileCode,
  FileText,
  Image,
  Music,
  Sheet,
  Video,
  type LucideIcon,
} from 'lucide-react';
import { hasLanguage, type PreviewKind } from './file-kinds';

const KIND_ICONS: Readonly<Record<PreviewKind, LucideIcon>> = {
  image: Image,
  cameraImage: Image,
  pdf: FileText,
  markdown: FileText,
  spreadsheet: Sheet,
  document: FileText,
  archive: Archive,
  video: Video,
  audio: Music,
  text: File,
};

/** The header's icon for a file of `kind`; binary data and code have their own. */
export function FileIcon(props: { kind: PreviewKind; extension: string; binary: boolean }) {
  const Icon = props.binary
    ? Binary
    : props.kind === 'text' && hasLanguage(props.extension)
      ? FileCode
      : KIND_ICONS[props.kind];
  return <Icon size={20} className="shrink-0 text-blue" aria-hidden />;
}
