/**
 * Splits delimited text (CSV, TSV) into rows of cells. A quoted part keeps
 * delimiters and line feeds, `""` inside it is one quote; carriage returns
 * outside quotes are dropped, and rows of one blank cell are left out.
 */
export function parseDelimited(text: string, delimiter: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  let pending = false;
  const endRow = () => {
    row.push(field);
    if (!(row.length === 1 && (row[0] ?? '').trim() === '')) rows.push(row);
    row = [];
    field = '';
    pending = false;
  };
  for (let i = 0; i < text.length; i++) {
    const char = text.charAt(i);
    if (quoted) {
      if (char === '"' && text.charAt(i + 1) === '"') {
        field += '"';
        i++;
      } else if (char === '"') {
        quoted = false;
      } else {
        field += char;
      }
      continue;
    }
    pending = true;
    if (char === '"') {
      quoted = true;
    } else if (char === delimiter) {
      row.push(field);
      field = '';
    } else if (char === '\n') {
      endRow();
    } else if (char !== '\r') {
      field += char;
    }
  }
  if (pending || quoted || field !== '' || row.length > 0) endRow();
  return rows;
}

/** A byte count for people: "512 B", "1.5 KB", "3.0 MB". */
export function formatSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

const BYTES_PER_LINE = 16;

/**
 * A hex dump, 16 bytes a line: the offset, the bytes in upper-case hex (an
 * extra space after the eighth), then the printable characters between bars.
 */
export function hexLines(bytes: Uint8Array): string[] {
  const lines: string[] = [];
  for (let offset = 0; offset < bytes.length; offset += BYTES_PER_LINE) {
    let hex = '';
    let chars = '';
    for (let i = 0; i < BYTES_PER_LINE; i++) {
      const byte = bytes[offset + i];
      hex += byte === undefined ? '   ' : `${byte.toString(16).toUpperCase().padStart(2, '0')} `;
      if (i === 7) hex += ' ';
      if (byte !== undefined) chars += byte >= 32 && byte <= 126 ? String.fromCharCode(byte) : '·';
    }
    lines.push(`${offset.toString(16).padStart(8, '0')}  ${hex} │${chars}│`);
  }
  return lines;
}

/** Lines of a text: its line feeds plus one. */
export function lineCount(text: string): number {
  let count = 1;
  for (let i = text.indexOf('\n'); i !== -1; i = text.indexOf('\n', i + 1)) count++;
  return count;
}
