import type { DeviceArgs } from '../../generated/commands';
import { callDevice, type DeviceResponse } from './device-call';

// Displays and brightness: one function per device command, options by their snake_case names.

export const displayListOutputs = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_list_outputs', options);
export const displaySetScale = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_set_scale', options);
export const displaySetResolution = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_set_resolution', options);
export const displayRotateDisplay = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_rotate_display', options);
export const displayToggleOutput = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_toggle_output', options);
export const displayScreenOff = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_screen_off', options);
export const displayNightLight = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_night_light', options);
export const displaySetLayout = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_set_layout', options);
export const displayGetBrightness = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_get_brightness', options);
export const displaySetBrightness = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('display_set_brightness', options);
