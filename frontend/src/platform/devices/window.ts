import { callDevice, type OptionsOf } from './device-call';

// Windows of other applications, as device commands: one function per device command, options typed from the shell's option table.

export const windowListWindows = (...options: OptionsOf<'window_list_windows'>) =>
  callDevice('window_list_windows', ...options);
export const windowFocusWindow = (...options: OptionsOf<'window_focus_window'>) =>
  callDevice('window_focus_window', ...options);
export const windowCloseWindow = (...options: OptionsOf<'window_close_window'>) =>
  callDevice('window_close_window', ...options);
export const windowTileWindow = (...options: OptionsOf<'window_tile_window'>) =>
  callDevice('window_tile_window', ...options);
