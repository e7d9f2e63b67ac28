import { clipboardWrite, onClipboardWrite } from '../../platform/clipboard';

export interface ClipboardEntry {
  text: string;
  /** When it was added, in ms since 1970; also the entry's key in the panel. */
  timestamp: number;
}

/** How many texts the history keeps: enough to find a recent copy, small enough to scan. */
export const HISTORY_LIMIT = 50;

type Listener = () => void;

/** The texts put on the clipboard in this page, newest first; memory only. */
export class ClipboardStore {
  history: readonly ClipboardEntry[] = [];
  private readonly listeners = new Set<Listener>();
  private readonly now: () => number;
  private readonly write: (text: string) => Promise<void>;

  constructor(
    now: () => number = Date.now,
    write: (text: string) => Promise<void> = clipboardWrite,
  ) {
    this.now = now;
    this.write = write;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Adds a text at the front unless it is blank or the newest entry already holds it. */
  add(text: string): void {
    if (!text.trim() || this.history[0]?.text === text) return;
    this.history = [{ text, timestamp: this.now() }, ...this.history].slice(0, HISTORY_LIMIT);
    this.notify();
  }

  /** Puts the text on the clipboard (a failure is ignored), then adds it. */
  async copyToClipboard(text: string): Promise<void> {
    try {
      await this.write(text);
    } catch {
      // The history keeps the text even when the system clipboard refused it.
    }
    this.add(text);
  }

  removeEntry(index: number): void {
    if (index < 0 || index >= this.history.length) return;
    this.history = this.history.filter((_, at) => at !== index);
    this.notify();
  }

  clearHistory(): void {
    this.history = [];
    this.notify();
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

/** The page's one history. */
export const clipboardStore = new ClipboardStore();

/** The text a copy in the page takes: a field's selected part, else the page's selection. */
function copiedSelection(): string {
  const field = document.activeElement;
  if (field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement) {
    const { selectionStart, selectionEnd, value } = field;
    if (selectionStart !== null && selectionEnd !== null && selectionEnd > selectionStart) {
      return value.slice(selectionStart, selectionEnd);
    }
  }
  return window.getSelection()?.toString() ?? '';
}

/**
 * Feeds the history: every text the interface writes through `clipboardWrite`,
 * and the selection of a copy in the page itself. The system clipboard is
 * never read, so other programs' copies (passwords among them) never enter it.
 */
export function startClipboardFeed(store: ClipboardStore = clipboardStore): () => void {
  const stopWrites = onClipboardWrite((text) => {
    store.add(text);
  });
  const onCopy = () => {
    store.add(copiedSelection());
  };
  document.addEventListener('copy', onCopy);
  return () => {
    stopWrites();
    document.removeEventListener('copy', onCopy);
  };
}
