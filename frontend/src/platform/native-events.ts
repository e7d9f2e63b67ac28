import { isInApp, listen, type UnlistenFn } from './bridge';

const nothing: UnlistenFn = () => undefined;

/**
 * Subscribes `handler` to the payloads of a native event (unchecked JSON:
 * each client checks their shape). Outside the
 * application there are no native events: it resolves at once with a
 * function that does nothing. Rejects when the listener cannot be installed.
 */
export async function onNativeEvent(
  name: string,
  handler: (payload: unknown) => void,
): Promise<UnlistenFn> {
  if (!isInApp()) return nothing;
  return listen(name, (event) => {
    handler(event.payload);
  });
}
