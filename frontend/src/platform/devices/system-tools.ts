import type { DeviceArgs } from '../../generated/commands';
import { callDevice, type DeviceResponse } from './device-call';

// Installed system tools: one function per device command, options by their snake_case names.

export const checkDependencies = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('check_dependencies', options);
export const installDependency = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('install_dependency', options);
