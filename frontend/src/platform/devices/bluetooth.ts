import type { DeviceArgs } from '../../generated/commands';
import { callDevice, type DeviceResponse } from './device-call';

// Bluetooth: one function per device command, options by their snake_case names.

export const bluetoothStatus = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('bluetooth_status', options);
export const toggleBluetooth = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('toggle_bluetooth', options);
export const scanBluetooth = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('scan_bluetooth', options);
export const listPairedDevices = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('list_paired_devices', options);
export const connectDevice = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('connect_device', options);
export const disconnectDevice = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('disconnect_device', options);
export const pairDevice = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('pair_device', options);
export const removeDevice = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('remove_device', options);
export const deviceInfo = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('device_info', options);
