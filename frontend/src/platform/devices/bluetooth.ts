import { callDevice, type OptionsOf } from './device-call';

// Bluetooth: one function per device command, options typed from the shell's option table.

export const bluetoothStatus = (...options: OptionsOf<'bluetooth_status'>) =>
  callDevice('bluetooth_status', ...options);
export const toggleBluetooth = (...options: OptionsOf<'toggle_bluetooth'>) =>
  callDevice('toggle_bluetooth', ...options);
export const scanBluetooth = (...options: OptionsOf<'scan_bluetooth'>) =>
  callDevice('scan_bluetooth', ...options);
export const listPairedDevices = (...options: OptionsOf<'list_paired_devices'>) =>
  callDevice('list_paired_devices', ...options);
export const connectDevice = (...options: OptionsOf<'connect_device'>) =>
  callDevice('connect_device', ...options);
export const disconnectDevice = (...options: OptionsOf<'disconnect_device'>) =>
  callDevice('disconnect_device', ...options);
export const pairDevice = (...options: OptionsOf<'pair_device'>) =>
  callDevice('pair_device', ...options);
export const removeDevice = (...options: OptionsOf<'remove_device'>) =>
  callDevice('remove_device', ...options);
export const deviceInfo = (...options: OptionsOf<'device_info'>) =>
  callDevice('device_info', ...options);
