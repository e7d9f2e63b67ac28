import type { CommandArgs, CommandName, DeviceArgs } from '../../generated/commands';
import { invoke } from '../commands';

/** What every device command answers with; `data` only when the command has some. */
export interface DeviceResponse {
  success: boolean;
  message: string;
  data?: unknown;
}

/** The device commands: the ones whose one argument is `args`. */
export type DeviceCommand = {
  [K in CommandName]: CommandArgs[K] extends { args: DeviceArgs } ? K : never;
}[CommandName];

/**
 * Runs a device command with its snake_case options. Resolves with the
 * device response record (a failure is `success` false); rejects only when
 * the call itself fails.
 */
export async function callDevice(
  name: DeviceCommand,
  options: DeviceArgs = {},
): Promise<DeviceResponse> {
  return (await invoke(name, { args: options })) as DeviceResponse;
}
