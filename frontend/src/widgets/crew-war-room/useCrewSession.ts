import { useCallback, useEffect, useState } from 'react';
import { getStateClient } from '../../platform/state-client';
import { EMPTY_SESSION, applyCrewEvent, type SessionView } from './crew-session';

/**
 * The session the view follows and what its events said. The listener lives
 * as long as the view and is renewed when the session id changes, so the
 * filter always compares with the id of the session shown.
 */
export function useCrewSession() {
  const [sessionId, setSessionId] = useState<string | null>(null);
  const [view, setView] = useState<SessionView>(EMPTY_SESSION);

  useEffect(
    () =>
      getStateClient().onEvent((event) => {
        setView((current) => applyCrewEvent(current, event, sessionId));
      }),
    [sessionId],
  );

  /** Forgets the last session: its id (so the next run's early events apply) and its view. */
  const reset = useCallback(() => {
    setSessionId(null);
    setView(EMPTY_SESSION);
  }, []);

  return { sessionId, setSessionId, view, reset };
}
