import { callDevice, type OptionsOf } from './device-call';

// Session and power: one function per device command, options typed from the shell's option table.

export const shutdown = (...options: OptionsOf<'shutdown'>) => callDevice('shutdown', ...options);
export const reboot = (...options: OptionsOf<'reboot'>) => callDevice('reboot', ...options);
export const logout = (...options: OptionsOf<'logout'>) => callDevice('logout', ...options);
export const lock = (...options: OptionsOf<'lock'>) => callDevice('lock', ...options);
