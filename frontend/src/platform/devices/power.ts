import type { DeviceArgs } from '../../generated/commands';
import { callDevice, type DeviceResponse } from './device-call';

// Session and power: one function per device command, options by their snake_case names.

export const shutdown = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('shutdown', options);
export const reboot = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('reboot', options);
export const logout = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('logout', options);
export const lock = (options?: DeviceArgs): Promise<DeviceResponse> => callDevice('lock', options);
