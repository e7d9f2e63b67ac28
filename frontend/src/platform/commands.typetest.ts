// Compiled by `tsc -b` with the rest of the interface: each line below must be a type error,
// or the build fails on the unused directive.
import { invoke } from './commands';

export function callsTheShellCannotTake(): void {
  // @ts-expect-error a device command takes its options under `args`
  void invoke('wifi_status', { bogus: 1 });
  // @ts-expect-error no command has this name
  void invoke('nope');
  // @ts-expect-error the key is camelCase in the shell's table
  void invoke('cancel_http_stream', { stream_id: 's1' });
  // @ts-expect-error `id` is a number
  void invoke('pty_kill', { id: '3' });
}
