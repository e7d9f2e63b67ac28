import { callDevice, type OptionsOf } from './device-call';

// Wi-Fi and networking: one function per device command, options typed from the shell's option table.

export const wifiStatus = (...options: OptionsOf<'wifi_status'>) =>
  callDevice('wifi_status', ...options);
export const toggleWifi = (...options: OptionsOf<'toggle_wifi'>) =>
  callDevice('toggle_wifi', ...options);
export const listNetworks = (...options: OptionsOf<'list_networks'>) =>
  callDevice('list_networks', ...options);
export const connectWifi = (...options: OptionsOf<'connect_wifi'>) =>
  callDevice('connect_wifi', ...options);
export const disconnectWifi = (...options: OptionsOf<'disconnect_wifi'>) =>
  callDevice('disconnect_wifi', ...options);
export const forgetNetwork = (...options: OptionsOf<'forget_network'>) =>
  callDevice('forget_network', ...options);
export const networkInfo = (...options: OptionsOf<'network_info'>) =>
  callDevice('network_info', ...options);
export const listSaved = (...options: OptionsOf<'list_saved'>) =>
  callDevice('list_saved', ...options);
export const connectionTest = (...options: OptionsOf<'connection_test'>) =>
  callDevice('connection_test', ...options);
export const listInterfaces = (...options: OptionsOf<'list_interfaces'>) =>
  callDevice('list_interfaces', ...options);
