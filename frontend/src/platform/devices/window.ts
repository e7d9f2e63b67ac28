import type { DeviceArgs } from '../../generated/commands';
import { callDevice, type DeviceResponse } from './device-call';

// Windows of other applications, as device commands: one function per device command, options by their snake_case names.

export const windowListWindows = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('window_list_windows', options);
export const windowFocusWindow = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('window_focus_window', options);
export const windowCloseWindow = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('window_close_window', options);
export const windowTileWindow = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('window_tile_window', options);
