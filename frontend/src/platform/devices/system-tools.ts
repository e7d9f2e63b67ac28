import { callDevice, type OptionsOf } from './device-call';

// Installed system tools: one function per device command, options typed from the shell's option table.

export const checkDependencies = (...options: OptionsOf<'check_dependencies'>) =>
  callDevice('check_dependencies', ...options);
export const installDependency = (...options: OptionsOf<'install_dependency'>) =>
  callDevice('install_dependency', ...options);
