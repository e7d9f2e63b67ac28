import { useEffect } from 'react';
import { useStore } from '../../lib/store';
import { getStateClient } from '../../platform/state-client';
import { usePoll } from '../../ui/usePoll';
import type { CopilotActions } from './copilot-actions';
import type { CopilotStore } from './copilot-store';

// A run whose end event was missed is found finished within this.
const RUN_POLL_MS = 8000;
// Background processes are listed again this often while any exist.
const PROCS_POLL_MS = 10_000;
// One session or process answer; a longer silence is a hung agent, tried again next round.
const POLL_DEADLINE_MS = 30_000;

/** Follows the agent's runs while the workspace shows: its events, the run poll and processes. */
export function useCopilotRun(copilot: CopilotStore, actions: CopilotActions): void {
  const running = useStore(copilot, (s) => s.running);
  const hasProcs = useStore(copilot, (s) => s.procs.length > 0);

  useEffect(() => {
    const client = getStateClient();
    void client.connect().catch(() => undefined);
    const stop = client.onEvent((event) => {
      if (event.type === 'code_agent') actions.handleEvent(event.payload ?? {});
    });
    void actions.fetchProcs();
    return () => {
      stop();
      actions.dropEvents();
    };
  }, [actions]);

  usePoll({
    enabled: running,
    what: 'the code session',
    intervalMs: RUN_POLL_MS,
    deadlineMs: POLL_DEADLINE_MS,
    run: () => actions.pollRun(),
  });
  usePoll({
    enabled: hasProcs,
    what: 'the background processes',
    intervalMs: PROCS_POLL_MS,
    deadlineMs: POLL_DEADLINE_MS,
    run: () => actions.fetchProcs(),
  });
}
