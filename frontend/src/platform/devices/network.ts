import type { DeviceArgs } from '../../generated/commands';
import { callDevice, type DeviceResponse } from './device-call';

// Wi-Fi and networking: one function per device command, options by their snake_case names.

export const wifiStatus = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('wifi_status', options);
export const toggleWifi = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('toggle_wifi', options);
export const listNetworks = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('list_networks', options);
export const connectWifi = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('connect_wifi', options);
export const disconnectWifi = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('disconnect_wifi', options);
export const forgetNetwork = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('forget_network', options);
export const networkInfo = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('network_info', options);
export const listSaved = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('list_saved', options);
export const connectionTest = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('connection_test', options);
export const listInterfaces = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('list_interfaces', options);
