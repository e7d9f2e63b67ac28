import { invoke } from './commands';

// The host's own commands. They call the bridge without testing isInApp, so
// outside the application they reject with "no native bridge".

/** Captures the screen ("full" or "area"); resolves with the capture's text result. */
export function captureScreen(mode: 'full' | 'area'): Promise<string> {
  return invoke('capture_screen', { mode }) as Promise<string>;
}

/** Opens a path with the desktop's default application; rejects with the native error text. */
export async function openPath(path: string): Promise<void> {
  await invoke('open_path', { path });
}

/** Runs a command line in the user's shell; resolves with its output text. */
export function runCommand(command: string): Promise<string> {
  return invoke('run_command', { command }) as Promise<string>;
}

/**
 * Opens the second-screen window (or focuses it when it exists); rejects with
 * the window's failure text.
 */
export async function openSecondScreen(): Promise<void> {
  await invoke('open_second_screen');
}

/** Closes the second-screen window when there is one; never rejects inside the application. */
export async function closeSecondScreen(): Promise<void> {
  await invoke('close_second_screen');
}
