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
