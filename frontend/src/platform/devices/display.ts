import { callDevice, type OptionsOf } from './device-call';

// Displays and brightness: one function per device command, options typed from the shell's option table.

export const displayListOutputs = (...options: OptionsOf<'display_list_outputs'>) =>
  callDevice('display_list_outputs', ...options);
export const displaySetScale = (...options: OptionsOf<'display_set_scale'>) =>
  callDevice('display_set_scale', ...options);
export const displaySetResolution = (...options: OptionsOf<'display_set_resolution'>) =>
  callDevice('display_set_resolution', ...options);
export const displayRotateDisplay = (...options: OptionsOf<'display_rotate_display'>) =>
  callDevice('display_rotate_display', ...options);
export const displayToggleOutput = (...options: OptionsOf<'display_toggle_output'>) =>
  callDevice('display_toggle_output', ...options);
export const displayScreenOff = (...options: OptionsOf<'display_screen_off'>) =>
  callDevice('display_screen_off', ...options);
export const displayNightLight = (...options: OptionsOf<'display_night_light'>) =>
  callDevice('display_night_light', ...options);
export const displaySetLayout = (...options: OptionsOf<'display_set_layout'>) =>
  callDevice('display_set_layout', ...options);
export const displayGetBrightness = (...options: OptionsOf<'display_get_brightness'>) =>
  callDevice('display_get_brightness', ...options);
export const displaySetBrightness = (...options: OptionsOf<'display_set_brightness'>) =>
  callDevice('display_set_brightness', ...options);
