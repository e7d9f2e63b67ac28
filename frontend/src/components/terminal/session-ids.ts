import { isSecondScreen } from '../../platform/screen';

// The native session table is shared by every window, so each window numbers
// its sessions in a range of its own: the main window from 1, the second-screen
// window from 50001 (the code studio's pane keeps to 100000–999999).
const MAIN_FIRST_ID = 1;
const SECOND_SCREEN_FIRST_ID = 50_001;

let next: number | null = null;

/** The next session id of this page: never reused, never reset while the page lives. */
export function nextSessionId(): number {
  next ??= isSecondScreen() ? SECOND_SCREEN_FIRST_ID : MAIN_FIRST_ID;
  const id = next;
  next += 1;
  return id;
}

// The code studio's panes draw from their own range, apart from both windows' terminal apps.
const STUDIO_FIRST_ID = 100_000;
const STUDIO_ID_COUNT = 900_000;

/** A terminal session id for a code studio pane: 100000 plus a random number below 900000. */
export function studioSessionId(): number {
  return STUDIO_FIRST_ID + Math.floor(Math.random() * STUDIO_ID_COUNT);
}
