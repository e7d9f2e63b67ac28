import { cutText } from './cut-text';

const LINE_LIMIT = 220;
const TOTAL_LIMIT = 900;
const PRIORITY_KEYS = [
  'filePreview',
  'telepathDetail',
  'browserApp',
  'codeStudio',
  'fileExplorer',
  'desktopCards',
  'openSurfaces',
] as const;
const PRIORITY_SET = new Set<string>(PRIORITY_KEYS);

// One registry per page (each window has its own); a Map keeps insertion
// order, and a key set again keeps its place.
const registry = new Map<string, string>();

/**
 * Registers what a surface shows under its key: the trimmed line, cut to 220
 * characters. A missing or blank line removes the key.
 */
export function setUiContext(key: string, line: string | null | undefined): void {
  const trimmed = line?.trim() ?? '';
  if (trimmed === '') {
    registry.delete(key);
    return;
  }
  registry.set(key, cutText(trimmed, LINE_LIMIT));
}

/**
 * The registered lines for a chat request, the priority keys first, joined
 * with " | " and cut to 900 characters plus "…"; undefined when nothing is
 * registered.
 */
export function buildUiContext(): string | undefined {
  if (registry.size === 0) {
    return undefined;
  }
  const lines: string[] = [];
  for (const key of PRIORITY_KEYS) {
    const line = registry.get(key);
    if (line !== undefined) {
      lines.push(line);
    }
  }
  for (const [key, line] of registry) {
    if (!PRIORITY_SET.has(key)) {
      lines.push(line);
    }
  }
  const text = lines.join(' | ');
  return text.length > TOTAL_LIMIT ? `${cutText(text, TOTAL_LIMIT)}…` : text;
}

/** Empties the registry; for tests, which share one page. */
export function clearUiContext(): void {
  registry.clear();
}
