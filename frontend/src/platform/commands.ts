import type { CommandArgs, CommandName } from '../generated/commands';
import { invoke as invokeNative } from './bridge';

export type { CommandName } from '../generated/commands';

/** The arguments object of command `K`, as the shell's table declares it. */
export type ArgsOf<K extends CommandName> = CommandArgs[K];

// A command without parameters may be called without an object.
type ArgsParam<K extends CommandName> = string extends keyof ArgsOf<K>
  ? [args?: ArgsOf<K>]
  : [args: ArgsOf<K>];

/**
 * Calls one of the shell's commands by name. A name the shell does not have,
 * or an argument key or type it does not take, is a type error. Resolves with
 * the command's JSON result, whose type its area client declares; rejects
 * with the native error text.
 */
export function invoke<K extends CommandName>(name: K, ...args: ArgsParam<K>): Promise<unknown> {
  return invokeNative(name, args[0] as Record<string, unknown> | undefined);
}
