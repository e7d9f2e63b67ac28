import { desktopStore, type DesktopState, type SurfaceParams } from './desktop-store';
import { withChat } from './chat-handle';
import { COMMANDABLE, type PreviewFile, type SurfaceId } from './surface-ids';
import { isPlainObject } from '../lib/plain-object';

/** How long after opening the chat by command its `message` is submitted. */
const CHAT_SUBMIT_DELAY_MS = 150;

type Change = (state: DesktopState) => Partial<DesktopState>;
const change = (fn: Change) => {
  desktopStore.set((state) => ({ ...state, ...fn(state) }));
};

function withoutParams(state: DesktopState, id: SurfaceId) {
  const rest = { ...state.openParams };
  // eslint-disable-next-line @typescript-eslint/no-dynamic-delete -- the key is a surface id
  delete rest[id];
  return rest;
}

function raised(order: readonly SurfaceId[], id: SurfaceId): readonly SurfaceId[] {
  return order[order.length - 1] === id ? order : [...order.filter((s) => s !== id), id];
}

/** Moves `id` to the front of the focus order; nothing when it is there already. */
export function raiseSurface(id: SurfaceId): void {
  change((s) => ({ focusOrder: raised(s.focusOrder, id) }));
}

/** The stacking level of a raisable surface: its base, plus its place in the order plus one. */
export function surfaceLayer(order: readonly SurfaceId[], id: SurfaceId, base: number): number {
  const at = order.indexOf(id);
  return at < 0 ? base : base + at + 1;
}

/** The chat bar's, close buttons' and panels' way: forgets the parameters, flips, raises if opened. */
export function toggleSurface(id: SurfaceId): void {
  change((s) => {
    const open = !s.overlays[id];
    return {
      openParams: withoutParams(s, id),
      overlays: { ...s.overlays, [id]: open },
      focusOrder: open ? raised(s.focusOrder, id) : s.focusOrder,
    };
  });
}

/** Flips a surface's flag only: the keyboard's toggles (no raising, parameters kept). */
export function flipSurface(id: SurfaceId): void {
  change((s) => ({ overlays: { ...s.overlays, [id]: !s.overlays[id] } }));
}

/** Sets a surface's flag without raising it (the launcher's internal paths, the close request). */
export function setSurfaceOpen(id: SurfaceId, open: boolean): void {
  change((s) => ({ overlays: { ...s.overlays, [id]: open } }));
}

function previewEntry(file: unknown): PreviewFile | null {
  if (!isPlainObject(file) || typeof file.path !== 'string' || file.path === '') return null;
  const name =
    typeof file.name === 'string' && file.name !== ''
      ? file.name
      : (file.path.split('/').pop() ?? file.path);
  return { path: file.path, name };
}

const withFile = (files: readonly PreviewFile[], entry: PreviewFile) =>
  files.some((f) => f.path === entry.path) ? files : [...files, entry];

function openByCommand(id: SurfaceId, params: SurfaceParams): void {
  change((s) => {
    const entry = id === 'filePreview' ? previewEntry(params.file) : null;
    return {
      openParams: { ...s.openParams, [id]: params },
      overlays: {
        ...s.overlays,
        [id]: true,
        ...(id === 'browserApp' && { revedEvev: false }),
      },
      terminalShown: id === 'terminal' ? true : s.terminalShown,
      fileExplorerShown: id === 'fileExplorer' ? true : s.fileExplorerShown,
      previewFiles: entry ? withFile(s.previewFiles, entry) : s.previewFiles,
      focusOrder: raised(s.focusOrder, id),
    };
  });
  const message = params.message;
  if (id === 'revedEvev' && typeof message === 'string' && message !== '') {
    setTimeout(() => {
      withChat((chat) => {
        chat.submitQuery(message);
      });
    }, CHAT_SUBMIT_DELAY_MS);
  }
}

function closeByCommand(id: SurfaceId): void {
  change((s) => ({
    openParams: withoutParams(s, id),
    overlays: { ...s.overlays, [id]: false },
    terminalShown: id === 'terminal' ? false : s.terminalShown,
    fileExplorerShown: id === 'fileExplorer' ? false : s.fileExplorerShown,
    previewFiles: id === 'filePreview' ? [] : s.previewFiles,
  }));
}

/**
 * The agent's and the voice layer's way to open and close surfaces (event
 * UI_COMMAND). An unknown surface (the power menu among them) or action is
 * ignored. "toggle" closes an open surface and opens a closed one as "open"
 * does, shown and raised, so a toggled terminal is never open but invisible.
 */
export function applySurfaceCommand(surface: unknown, action: unknown, params: unknown): void {
  if (typeof surface !== 'string' || !COMMANDABLE.has(surface)) return;
  const id = surface as SurfaceId;
  const given = isPlainObject(params) ? params : {};
  const isOpen = desktopStore.get().overlays[id];
  if (action === 'open' || (action === 'toggle' && !isOpen)) openByCommand(id, given);
  else if (action === 'close' || action === 'toggle') closeByCommand(id);
}

/** The surfaces that can be minimised, and the flag that tells whether each is shown. */
const SHOWN_KEY = { terminal: 'terminalShown', fileExplorer: 'fileExplorerShown' } as const;
export type Minimisable = keyof typeof SHOWN_KEY;
const shownKey = (id: Minimisable) => SHOWN_KEY[id];

/** Whether a surface is shown; only a minimisable one can be open and not shown. */
export function isShown(state: DesktopState, id: SurfaceId): boolean {
  return Object.hasOwn(SHOWN_KEY, id) ? state[SHOWN_KEY[id as Minimisable]] : true;
}

/**
 * The chat bar's terminal and explorer buttons: an open surface is shown or
 * hidden (raised when it shows); a closed one opens, shown and raised.
 */
export function toggleShown(id: Minimisable): void {
  change((s) => {
    const key = shownKey(id);
    if (!s.overlays[id]) {
      return {
        overlays: { ...s.overlays, [id]: true },
        [key]: true,
        focusOrder: raised(s.focusOrder, id),
      };
    }
    const shown = !s[key];
    return { [key]: shown, focusOrder: shown ? raised(s.focusOrder, id) : s.focusOrder };
  });
}

/** The terminal's and explorer's own minimise: hidden, kept alive. */
export function minimizeSurface(id: Minimisable): void {
  change(() => ({ [shownKey(id)]: false }));
}

/** The terminal's and explorer's own close: closed and not shown. */
export function closeMinimisable(id: Minimisable): void {
  change((s) => ({ overlays: { ...s.overlays, [id]: false }, [shownKey(id)]: false }));
}

/** Adds a file to the preview unless its path is there, opens the preview and raises it. */
export function previewFile(file: PreviewFile): void {
  change((s) => ({
    previewFiles: withFile(s.previewFiles, file),
    overlays: { ...s.overlays, filePreview: true },
    focusOrder: raised(s.focusOrder, 'filePreview'),
  }));
}

/** Drops one preview tab; the preview closes with its last tab. */
export function closePreviewTab(index: number): void {
  change((s) => {
    const files = s.previewFiles.filter((_, i) => i !== index);
    return {
      previewFiles: files,
      overlays: files.length === 0 ? { ...s.overlays, filePreview: false } : s.overlays,
    };
  });
}

/** Empties the preview and closes it. */
export function closeAllPreviews(): void {
  change((s) => ({ previewFiles: [], overlays: { ...s.overlays, filePreview: false } }));
}
