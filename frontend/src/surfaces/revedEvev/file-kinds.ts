import type { CreatedFile } from './chat-stream';

const GREY = '#546E7A';

// Attachment chips, by extension.
const CHIP_COLORS: Readonly<Record<string, string>> = {
  pdf: '#E53935',
  docx: '#1565C0',
  xlsx: '#2E7D32',
  xls: '#2E7D32',
  pptx: '#E65100',
};

// Created-file cards: kind and colour, by extension.
const KINDS: Readonly<Record<string, readonly [string, string]>> = {
  xlsx: ['Excel', '#2E7D32'],
  xls: ['Excel', '#2E7D32'],
  csv: ['CSV', '#2E7D32'],
  docx: ['Word', '#1565C0'],
  doc: ['Word', '#1565C0'],
  pdf: ['PDF', '#E53935'],
  pptx: ['PowerPoint', '#E65100'],
  ppt: ['PowerPoint', '#E65100'],
  png: ['Image', '#7B1FA2'],
  jpg: ['Image', '#7B1FA2'],
  jpeg: ['Image', '#7B1FA2'],
  svg: ['Image', '#7B1FA2'],
  md: ['Markdown', GREY],
  txt: ['Text', GREY],
};

const lastDotPart = (name: string): string => {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1);
};

/** The last path component, split at "/" or "\". */
export const baseName = (path: string): string => path.split(/[/\\]/).pop() ?? path;

export function chipColor(fileName: string): string {
  return CHIP_COLORS[lastDotPart(fileName).toLowerCase()] ?? GREY;
}

/** The card's kind and colour: from `extension`, else the name's last dot part. */
export function fileKind(file: CreatedFile): { kind: string; color: string } {
  const given = typeof file.extension === 'string' ? file.extension.replace(/^\./, '') : '';
  const ext = (given !== '' ? given : lastDotPart(file.name ?? '')).toLowerCase();
  const known = KINDS[ext];
  if (known) return { kind: known[0], color: known[1] };
  return { kind: ext === '' ? 'File' : ext.toUpperCase(), color: '#8E8E93' };
}

// Made once: building a locale formatter costs far more than using one.
const TIME_FORMAT = new Intl.DateTimeFormat([], { hour: '2-digit', minute: '2-digit' });

/** Two-digit hour and minute in the local format; nothing for a missing or zero time. */
export function messageTime(timestamp: number | undefined): string {
  if (!timestamp) return '';
  return TIME_FORMAT.format(new Date(timestamp * 1000));
}
