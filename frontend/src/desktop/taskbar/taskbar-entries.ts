import { identifier as shellIdentifier } from '../../../../manifest/devodiz.json';
import { cutText } from '../../lib/cut-text';
import type { ToplevelInfo } from '../../platform/toplevels';

// The shell's own windows (under any of its names, the manifest's identifier
// included, which is what the shell names its windows with) and the screen
// lockers are not the user's applications.
const HIDDEN_APP_IDS = new Set(
  ['shell', 'tarni-shell', 'devodiz', 'gtklock', 'swaylock', shellIdentifier].map((id) =>
    id.toLowerCase(),
  ),
);

/** Whether the taskbar leaves this window out. */
export function isHiddenWindow(appId: string): boolean {
  const id = appId.toLowerCase();
  return HIDDEN_APP_IDS.has(id) || id.includes('tarni');
}

/** The windows the taskbar lists, in the order they came. */
export const shownWindows = (list: readonly ToplevelInfo[]): ToplevelInfo[] =>
  list.filter((window) => !isHiddenWindow(window.app_id));

// A title past this many UTF-16 units is cut to one fewer and given an ellipsis.
const LABEL_MAX = 28;

/** The entry's label: the title (cut), else the app id, else "Window". */
export function windowLabel({ title, app_id }: ToplevelInfo): string {
  if (title !== '') {
    // The cut never leaves half of a surrogate pair behind.
    return title.length > LABEL_MAX ? `${cutText(title, LABEL_MAX - 1)}…` : title;
  }
  return app_id !== '' ? app_id : 'Window';
}

/** The label's tooltip: the whole title, else the app id, else none. */
export const windowTooltip = ({ title, app_id }: ToplevelInfo): string | undefined =>
  title || app_id || undefined;

/** What a click on the label asks: the active, shown window goes down, any other comes forward. */
export const labelAction = ({ activated, minimized }: ToplevelInfo): 'minimize' | 'activate' =>
  activated && !minimized ? 'minimize' : 'activate';
