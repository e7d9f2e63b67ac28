import { vi } from 'vitest';
import { getStateClient } from '../platform/state-client';

/**
 * Records every UI action payload the page sends (as local subscribers see
 * them), with the agent's POST answered by a stub. `stop` ends the recording.
 */
export function recordUiActions(): { sent: Record<string, unknown>[]; stop: () => void } {
  vi.stubGlobal(
    'fetch',
    vi.fn(() => Promise.resolve(new Response('{}'))),
  );
  const sent: Record<string, unknown>[] = [];
  const stop = getStateClient().onEvent((event) => {
    if (event.type === 'UI_ACTION') {
      sent.push(event.payload as Record<string, unknown>);
    }
  });
  return { sent, stop };
}
