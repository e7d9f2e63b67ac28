import type { DeviceOptions, DeviceResults } from '../../generated/commands';
import { invoke } from '../bridge';

export type { DeviceResponse } from '../../generated/commands';

/** The device commands: one options object `args`, snake_case keys. */
export type DeviceCommand = keyof DeviceOptions;

/** A command's options as the native side reads them; optional where it reads none or none it needs. */
export type OptionsOf<K extends DeviceCommand> = string extends keyof DeviceOptions[K]
  ? [options?: DeviceOptions[K]]
  : Partial<DeviceOptions[K]> extends DeviceOptions[K]
    ? [options?: DeviceOptions[K]]
    : [options: DeviceOptions[K]];

/**
 * Runs a device command with its snake_case options, typed from the shell's
 * option table. Resolves with the device response record (a failure is
 * `success` false); rejects only when the call itself fails.
 */
export function callDevice<K extends DeviceCommand>(
  name: K,
  ...[options]: OptionsOf<K>
): Promise<DeviceResults[K]> {
  // The options are checked against the shell's table by this function's signature.
  return invoke<DeviceResults[K]>(name, { args: options ?? {} });
}
