import { isInApp } from '../../platform/bridge';
import { executeTool } from '../../platform/execute-tool';
import { assetUrl, fileSize, readBinaryFile, readTextFile } from '../../platform/local-files';
import { isPlainObject } from '../../lib/plain-object';
import { MAX_BLOB_BYTES } from '../../ui/useBlobUrl';
import { archiveListing, assertZip, docxText, pptxText } from './containers';
import { extensionOf, previewKind, type PreviewKind } from './file-kinds';
import { lineCount, parseDelimited } from './text-formats';

/** Text files above this are refused before being read: highlighting more stalls the page. */
export const MAX_TEXT_BYTES = 2 * 1024 * 1024;
/**
 * Archives and documents cross the bridge whole, as Base64 text decoded in the
 * page; above this that stalls or kills the desktop page, so they are refused unread.
 */
export const MAX_CONTAINER_BYTES = 100 * 1024 * 1024;
/** Binary detection and the hex view look at this many leading bytes. */
export const SNIFF_BYTES = 512;
/** Rows shown of a table, and asked of the agent's spreadsheet tool. */
export const TABLE_ROWS = 500;

/** What the body shows for one file. */
export type Preview =
  | { show: 'error'; error: string }
  | { show: 'notice'; text: string }
  | { show: 'binary'; bytes: Uint8Array }
  | { show: 'text'; text: string; lines: number; highlight: boolean }
  | { show: 'markdown'; text: string; lines: number }
  | { show: 'table'; headers: string[]; rows: string[][]; total: number }
  | { show: 'asset'; kind: 'image' | 'pdf'; url: string }
  | { show: 'media'; kind: 'video' | 'audio' };

/** The platform pieces the loader uses; tests hand in their own. */
export interface PreviewIo {
  inApp: () => boolean;
  fileSize: (path: string) => Promise<number>;
  readBinaryFile: (path: string) => Promise<Uint8Array>;
  readTextFile: (path: string) => Promise<string>;
  assetUrl: (path: string) => Promise<string>;
  executeTool: (tool: string, args: Record<string, unknown>) => Promise<unknown>;
}

export const platformIo: PreviewIo = {
  inApp: isInApp,
  fileSize,
  readBinaryFile,
  readTextFile,
  assetUrl,
  executeTool,
};

export const OUTSIDE_APP = 'Files can be previewed only inside the application.';
export const SPREADSHEET_FAILED = 'Could not load spreadsheet natively';

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function cellText(cell: unknown): string {
  if (cell === null || cell === undefined) return '';
  if (typeof cell === 'string') return cell;
  if (typeof cell === 'number' || typeof cell === 'boolean') return String(cell);
  return JSON.stringify(cell);
}

async function loadDelimited(path: string, delimiter: string, io: PreviewIo): Promise<Preview> {
  const rows = parseDelimited(await io.readTextFile(path), delimiter);
  const [headers, ...data] = rows;
  if (!headers) return { show: 'error', error: SPREADSHEET_FAILED };
  return { show: 'table', headers, rows: data.slice(0, TABLE_ROWS), total: data.length };
}

async function loadWorkbook(path: string, io: PreviewIo): Promise<Preview> {
  const reply = await io.executeTool('READ_SPREADSHEET', { path, preview_rows: TABLE_ROWS });
  if (!isPlainObject(reply) || reply.success !== true) {
    return { show: 'error', error: SPREADSHEET_FAILED };
  }
  const { headers, rows, total_rows: total } = reply;
  // A reply of the wrong shape is refused as a whole rather than drawn half.
  if (!Array.isArray(headers) || !Array.isArray(rows) || !rows.every(Array.isArray)) {
    return { show: 'error', error: SPREADSHEET_FAILED };
  }
  const table = (rows as unknown[][]).slice(0, TABLE_ROWS).map((row) => row.map(cellText));
  return {
    show: 'table',
    headers: headers.map(cellText),
    rows: table,
    total: typeof total === 'number' && Number.isFinite(total) ? total : rows.length,
  };
}

async function loadSpreadsheet(path: string, extension: string, io: PreviewIo): Promise<Preview> {
  try {
    if (extension === 'csv') return await loadDelimited(path, ',', io);
    if (extension === 'tsv') return await loadDelimited(path, '\t', io);
    return await loadWorkbook(path, io);
  } catch {
    return { show: 'error', error: SPREADSHEET_FAILED };
  }
}

async function loadDocument(path: string, extension: string, size: number, io: PreviewIo) {
  if (size > MAX_CONTAINER_BYTES) {
    return {
      show: 'error',
      error: 'Could not read document natively: the file is larger than 100 MB',
    } as const;
  }
  try {
    const bytes = await io.readBinaryFile(path);
    let text: string;
    if (extension === 'docx') text = await docxText(bytes);
    else if (extension === 'pptx') text = await pptxText(bytes);
    else {
      await assertZip(bytes);
      return {
        show: 'notice',
        text: `Native preview for ${extension} is not fully supported yet.`,
      } as const;
    }
    return { show: 'text', text, lines: lineCount(text), highlight: false } as const;
  } catch (error) {
    return {
      show: 'error',
      error: `Could not read document natively: ${errorText(error)}`,
    } as const;
  }
}

async function loadArchive(path: string, size: number, io: PreviewIo): Promise<Preview> {
  if (size > MAX_CONTAINER_BYTES) {
    return { show: 'error', error: 'Could not read archive: the file is larger than 100 MB' };
  }
  try {
    const { text, lines } = await archiveListing(await io.readBinaryFile(path));
    return { show: 'text', text, lines, highlight: false };
  } catch (error) {
    return { show: 'error', error: `Could not read archive: ${errorText(error)}` };
  }
}

type TextRead = { text: string; lines: number } | Extract<Preview, { show: 'error' | 'binary' }>;

async function loadText(
  path: string,
  extension: string,
  size: number,
  io: PreviewIo,
): Promise<TextRead> {
  if (size > MAX_TEXT_BYTES) {
    return { show: 'error', error: 'File too large to preview (limit: 2 MB)' } as const;
  }
  try {
    const bytes = await io.readBinaryFile(path);
    // The size was taken before the read; the file may have grown since.
    if (bytes.length > MAX_TEXT_BYTES) {
      return { show: 'error', error: 'File too large to preview (limit: 2 MB)' } as const;
    }
    const head = bytes.subarray(0, SNIFF_BYTES);
    if (head.includes(0)) return { show: 'binary', bytes: head.slice() } as const;
    let text = new TextDecoder('utf-8').decode(bytes);
    if (extension === 'json' || extension === 'jsonc') {
      try {
        text = JSON.stringify(JSON.parse(text), null, 2);
      } catch {
        // Not JSON after all: shown as it stands.
      }
    }
    return { text, lines: lineCount(text) };
  } catch (error) {
    return { show: 'error', error: `Could not read file: ${errorText(error)}` } as const;
  }
}

/** The size of the file and what its body shows. */
export async function loadPreview(
  path: string,
  io: PreviewIo = platformIo,
): Promise<{ size: number; kind: PreviewKind; preview: Preview }> {
  const extension = extensionOf(path);
  const kind = previewKind(extension);
  if (!io.inApp()) return { size: 0, kind, preview: { show: 'error', error: OUTSIDE_APP } };
  const size = await io.fileSize(path);
  const done = (preview: Preview) => ({ size, kind, preview });
  switch (kind) {
    case 'image':
    case 'pdf':
      return done({ show: 'asset', kind, url: await io.assetUrl(path) });
    case 'cameraImage':
      // The web view cannot draw these: saying so beats a blank panel.
      return done({
        show: 'notice',
        text: `Native preview for ${extension} is not fully supported yet.`,
      });
    case 'video':
    case 'audio':
      // Media is played from memory (see useBlobUrl): a larger file is refused.
      if (size > MAX_BLOB_BYTES) {
        return done({ show: 'error', error: 'File too large to preview (limit: 512 MB)' });
      }
      return done({ show: 'media', kind });
    case 'spreadsheet':
      return done(await loadSpreadsheet(path, extension, io));
    case 'document':
      return done(await loadDocument(path, extension, size, io));
    case 'archive':
      return done(await loadArchive(path, size, io));
    case 'markdown':
    case 'text': {
      const loaded = await loadText(path, extension, size, io);
      if (!('text' in loaded)) return done(loaded);
      return done(
        kind === 'markdown'
          ? { show: 'markdown', ...loaded }
          : { show: 'text', ...loaded, highlight: true },
      );
    }
  }
}
